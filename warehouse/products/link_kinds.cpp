// The link kinds of recipe lines and the node classes they join: which
// kinds a node's children may have, which class a line's child and parent
// are, and which kind a new or moved child takes.
#include "warehouse/products/products.h"

#include "warehouse/frame/database.h"

#include <cctype>

namespace products {

std::vector<std::int16_t> ChildLinkKinds(std::int16_t linkKind)
{
    switch (linkKind) {
        case 0:
            return {1, 2};
        case 1:
        case 3:
            return {3, 4};
        case 2:
        case 4:
        case 5:
            return {5};
        default:
            return {0};
    }
}

std::vector<std::int16_t> ChildLinkKindsOfImage(std::int16_t nodeClass)
{
    switch (nodeClass) {
        case 1:
            return {1, 2};
        case 2:
            return {3, 4};
        case 3:
            return {5};
        default:
            return {0};
    }
}

std::int16_t ImageOfLinkKind(std::int16_t linkKind)
{
    switch (linkKind) {
        case 0:
            return 1;
        case 1:
        case 3:
            return 2;
        case 2:
        case 4:
        case 5:
            return 3;
        default:
            return 4;
    }
}

std::int16_t ParentImageOfLinkKind(std::int16_t linkKind)
{
    switch (linkKind) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 5:
            return 3;
        default:
            return 4;
    }
}

std::int16_t LinkKindForNewChild(std::int16_t parentClass, std::int16_t itemKind)
{
    // Rows: parent classes 1 to 4; columns: product, semi-product, part.
    static constexpr std::int16_t kKinds[4][3] = {{-1, 1, 2}, {-1, 3, 4}, {-1, -1, 5}, {0, -1, -1}};
    if (parentClass < 1 || parentClass > 4) return 0;
    if (itemKind < 0 || itemKind > 2) return parentClass <= 2 ? 0 : -1;
    return kKinds[parentClass - 1][itemKind];
}

std::int16_t SameClassLinkKind(const std::vector<std::int16_t>& linkKinds, std::int16_t linkKind)
{
    for (std::int16_t k : linkKinds)
        if (ImageOfLinkKind(k) == ImageOfLinkKind(linkKind)) return k;
    return -1;
}

bool LinkKindFitsImage(std::int16_t nodeClass, std::int16_t linkKind, bool own)
{
    return nodeClass == (own ? ImageOfLinkKind(linkKind) : ParentImageOfLinkKind(linkKind));
}

std::string RealCode(const std::string& code)
{
    return code.substr(0, code.find(kDummySeparator));
}

namespace {

struct CodeExpressions {
    frame::DialectSql real;
    frame::DialectSql index;
};
// {c} stands for the column; the separator is written as its character
// code, so that no control character stands in a statement's text.
constexpr CodeExpressions kCodeExpressions = {
    .real = {"left({c}, CASE WHEN strpos({c}, chr(8)) > 0 THEN strpos({c}, chr(8)) - 1 ELSE length({c}) END)",
             "substr({c}, 1, CASE WHEN instr({c}, char(8)) > 0 THEN instr({c}, char(8)) - 1 ELSE length({c}) END)"},
    .index = {"CAST(right({c}, length({c}) - strpos({c}, chr(8))) AS integer)",
              "CAST(substr({c}, instr({c}, char(8)) + 1) AS integer)"},
};

std::string aroundColumn(const frame::DialectSql& expression, const std::string& column)
{
    for (char c : column)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'))
            throw records::RecordFault("列名が正しくありません: " + column);
    std::string text = frame::sqlText(expression);
    for (std::size_t at; (at = text.find("{c}")) != std::string::npos;) text.replace(at, 3, column);
    return text;
}

}  // namespace

std::string RealCodeExpr(const std::string& column)
{
    return aroundColumn(kCodeExpressions.real, column);
}

std::string DummyIndxExpMaker(const std::string& column)
{
    return aroundColumn(kCodeExpressions.index, column);
}

}  // namespace products

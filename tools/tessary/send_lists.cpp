/*
 * Builds the six kinds once from two full tables, and turns each kind's stored text into candidate
 * positions and back. Reading goes through the terminal server's own parser, and the field names
 * it returns are then matched to the kind's candidates; writing joins the candidates' keys. In
 * between, SendSettings holds the lists and flags the kinds that were changed, and save writes the
 * flagged ones alone. Positions double as indexes, so a candidate must stand in its table at the
 * index its position names. load replaces the lists and clears the flags, so it comes before the
 * moves.
 */
#include "tessary/send_lists.h"

#include <platform/ini.h>
#include <terminalserver/send_field_names.h>

#include <algorithm>

namespace tessary {

namespace {

// The two full lists; the other four kinds are given by how they differ.
const FieldCandidate kGoodsIn[] = {
    {0, "Class_Code", "部品所属分類コード"},
    {1, "Dept_Code", "部品所属部門コード"},
    {2, "QM740", "QM-740部品コード"},
    {3, "Price", "単価"},
    {4, "Tare", "風袋量"},
    {5, "Item_Memo1", "部品備考1"},
    {6, "Item_Memo2", "部品備考2"},
    {7, "Item_Memo3", "部品備考3"},
    {8, "Item_Memo4", "部品備考4"},
    {9, "Item_Memo5", "部品備考5"},
    {10, "Person_Name", "担当者名"},
    {11, "PostNo", "郵便番号"},
    {12, "Address", "住所"},
    {13, "Tel", "電話番号"},
    {14, "Fax", "FAX番号"},
    {15, "OrderDate", "入庫予定日"},
    {16, "Supply_Code", "仕入先コード"},
    {17, "GroupNo", "グループ番号"},
    {18, "Put_Memo1", "入庫指示備考1"},
    {19, "Put_Memo2", "入庫指示備考2"},
    {20, "Put_Memo3", "入庫指示備考3"},
    {21, "Put_Memo4", "入庫指示備考4"},
    {22, "Item_ClassName", "部品所属分類名"},
    {23, "Item_DeptName", "部品所属部門名"},
    {24, "Supply_Name", "仕入先名"},
};

// The memos 25 to 28 must stay last: urgent stocktaking takes the first 25 rows and so ends at
// Item_DeptName.
const FieldCandidate kUrgentIn[] = {
    {0, "Class_Code", "所属分類コード"},
    {1, "Dept_Code", "所属部門コード"},
    {2, "Price", "単価"},
    {3, "Unit_Code", "単位コード"},
    {4, "Tare", "風袋量"},
    {5, "Length", "長さ"},
    {6, "Height", "高さ"},
    {7, "Width", "幅"},
    {8, "Supply_Code", "仕入先コード"},
    {9, "Supply_Name", "仕入先名"},
    {10, "Item_Memo1", "部品備考1"},
    {11, "Item_Memo2", "部品備考2"},
    {12, "Item_Memo3", "部品備考3"},
    {13, "Item_Memo4", "部品備考4"},
    {14, "Item_Memo5", "部品備考5"},
    {15, "TrackFlag", "追跡区分"},
    {16, "QM740", "QM-740部品コード"},
    {17, "CheckFlag", "棚卸区分"},
    {18, "Person_Name", "担当者名"},
    {19, "PostNo", "郵便番号"},
    {20, "Address", "住所"},
    {21, "Tel", "電話番号"},
    {22, "Fax", "FAX番号"},
    {23, "Item_ClassName", "部品所属分類名"},
    {24, "Item_DeptName", "部品所属部門名"},
    {25, "Put_Memo1", "入庫緊急備考1"},
    {26, "Put_Memo2", "入庫緊急備考2"},
    {27, "Put_Memo3", "入庫緊急備考3"},
    {28, "Put_Memo4", "入庫緊急備考4"},
};

struct Caption {
    int position;
    std::string_view caption;
};

// Rows without an entry keep the goods-in caption, for example 17, the group number.
const Caption kGoodsOutCaptions[] = {
    {15, "出庫予定日"},    {16, "出庫先コード"},  {18, "出庫指示備考1"}, {19, "出庫指示備考2"},
    {20, "出庫指示備考3"}, {21, "出庫指示備考4"}, {24, "出庫先名"},
};
const Caption kUrgentOutCaptions[] = {
    {25, "出庫緊急備考1"},
    {26, "出庫緊急備考2"},
    {27, "出庫緊急備考3"},
    {28, "出庫緊急備考4"},
};

// A kind: the first `count` candidates of a full list, some captioned
// otherwise.
struct KindRow {
    std::string_view caption, key;
    std::span<const FieldCandidate> base;
    // At most the size of base, since kindOf copies that many rows.
    std::size_t count;
    // Each position must be below count: kindOf uses it as an index into the copy.
    std::span<const Caption> captions;
};

// The row index is the kind number, so the order of the rows decides which key a kind is read from
// and saved to.
const KindRow kKindRows[kKindCount] = {
    {"入庫送信設定", "SENDOIN", kGoodsIn, 25, {}},
    {"出庫送信設定", "SENDOOUT", kGoodsIn, 25, kGoodsOutCaptions},
    {"棚卸送信設定", "SENDOCHK", kGoodsIn, 10, {}},
    {"緊急入庫送信設定", "SENDEIN", kUrgentIn, 29, {}},
    {"緊急出庫送信設定", "SENDEOUT", kUrgentIn, 29, kUrgentOutCaptions},
    {"緊急棚卸送信設定", "SENDECHK", kUrgentIn, 25, {}},
};

// Copies the rows into the kind's own vector, so that new captions leave the shared table as it is
// for the other kinds.
SendKind kindOf(const KindRow& row)
{
    SendKind kind{row.caption, row.key, {row.base.begin(), row.base.begin() + long(row.count)}};
    for (const Caption& c : row.captions) kind.candidates[std::size_t(c.position)].caption = c.caption;
    return kind;
}

// Compares exactly, case included. A stored class_code still finds Class_Code because ReadSendList
// passes the name from the server's table, not the text as written.
const FieldCandidate* byKey(std::span<const FieldCandidate> candidates, std::string_view key)
{
    for (const FieldCandidate& c : candidates)
        if (c.key == key) return &c;
    return nullptr;
}

}  // namespace

const std::array<SendKind, kKindCount>& SendKinds()
{
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static const std::array<SendKind, kKindCount> kinds = [] {
        std::array<SendKind, kKindCount> k;
        for (std::size_t i = 0; i < kKindCount; ++i) k[i] = kindOf(kKindRows[i]);
        return k;
    }();
    return kinds;
}

std::size_t maxSendFields()
{
    return terminalserver::kMaxSendFields;
}

int CountFields(std::string_view text, char separator)
{
    return 1 + int(std::count(text.begin(), text.end(), separator));
}

std::string GetField(std::string_view text, char separator, int n)
{
    // The loop below relies on this check: beyond the count, find would give npos, and npos + 1
    // wraps to 0, the start of the text.
    if (n < 1 || n > CountFields(text, separator)) return {};
    std::size_t start = 0;
    // For "a,bb,c" and n = 3, start goes 0, 2, 5 and the field is "c".
    for (int i = 1; i < n; ++i) start = text.find(separator, start) + 1;
    const std::size_t end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

SendListRead ReadSendList(const std::string& file, std::string_view section, std::string_view key,
                          std::span<const FieldCandidate> candidates)
{
    SendListRead read;
    const std::string text = platform::ini::readString(file, section, key, "", 1024);
    // Read as the server reads it, so that the list shown is the list it
    // sends; a name it sends that the kind does not offer cannot be shown.
    const terminalserver::StoredSendList stored = terminalserver::ReadStoredSendList(text);
    read.faulty = stored.leftOut;
    for (const auto& [written, field] : stored.fields) {
        // A name the kind lacks, such as Unit_Code for goods-in, sets faulty, and the names after
        // it are still read.
        if (const FieldCandidate* c = byKey(candidates, field->name))
            read.list.push_back(c->position);
        else
            read.faulty = true;
    }
    return read;
}

std::string JoinSendList(const SendList& list, std::span<const FieldCandidate> candidates)
{
    std::string text;
    for (int position : list) {
        if (!text.empty()) text += ',';
        text += candidates[std::size_t(position)].key;
    }
    return text;
}

bool WriteSendList(const std::string& file, std::string_view section, std::string_view key, const SendList& list,
                   std::span<const FieldCandidate> candidates)
{
    return platform::ini::writeString(file, section, key, JoinSendList(list, candidates));
}

KindView ShowKind(const SendList& list, std::span<const FieldCandidate> candidates)
{
    KindView view;
    for (const FieldCandidate& c : candidates) view.available.push_back(c.position);
    for (int position : list) {
        // A position listed twice takes its candidate out once: {3, 3} of 25 candidates leaves 24
        // available and shows 2 sent.
        auto it = std::find(view.available.begin(), view.available.end(), position);
        if (it != view.available.end()) view.available.erase(it);
        view.sent.push_back(position);
    }
    return view;
}

std::vector<int> SendSettings::load()
{
    std::vector<int> cut;
    for (std::size_t k = 0; k < kKindCount; ++k) {
        const SendKind& kind = SendKinds()[k];
        SendListRead read = ReadSendList(file_, kSection, kind.key, kind.candidates);
        lists_[k] = std::move(read.list);
        if (read.faulty) cut.push_back(int(k));
    }
    changed_ = {};
    return cut;
}

bool SendSettings::unsaved() const
{
    return std::find(changed_.begin(), changed_.end(), true) != changed_.end();
}

std::size_t SendSettings::moveIn(int kind, std::span<const int> positions)
{
    // An empty selection must not flag the kind, or save would rewrite a stored text nobody
    // changed.
    if (positions.empty()) return 0;
    changed(kind);
    SendList& list = lists_[std::size_t(kind)];
    std::size_t refused = 0;
    for (int p : positions) {
        // Checked per entry, so a selection goes in as far as it fits.
        if (list.size() < maxSendFields())
            list.push_back(p);
        else
            ++refused;
    }
    return refused;
}

void SendSettings::moveOut(int kind, std::span<const int> positions)
{
    if (positions.empty()) return;
    changed(kind);
    SendList& list = lists_[std::size_t(kind)];
    // Positions are values, not indexes, so an erase does not upset those still to come. Taking 3
    // out of {3, 0, 3} leaves {0, 3}.
    for (int p : positions)
        if (auto it = std::find(list.begin(), list.end(), p); it != list.end()) list.erase(it);
}

bool SendSettings::moveUp(int kind, std::size_t index)
{
    SendList& list = lists_[std::size_t(kind)];
    if (index == 0 || index >= list.size()) return false;
    changed(kind);
    std::swap(list[index], list[index - 1]);
    return true;
}

bool SendSettings::moveDown(int kind, std::size_t index)
{
    SendList& list = lists_[std::size_t(kind)];
    // Written as index + 1 because size() - 1 would wrap around on an empty list.
    if (index + 1 >= list.size()) return false;
    changed(kind);
    std::swap(list[index], list[index + 1]);
    return true;
}

bool SendSettings::save()
{
    bool ok = true;
    for (std::size_t k = 0; k < kKindCount; ++k) {
        if (!changed_[k]) continue;
        const SendKind& kind = SendKinds()[k];
        // A failed write does not end the loop. Kinds that were written lose their flag, so
        // another save tries only the rest.
        if (WriteSendList(file_, kSection, kind.key, lists_[k], kind.candidates))
            changed_[k] = false;
        else
            ok = false;
    }
    return ok;
}

}  // namespace tessary

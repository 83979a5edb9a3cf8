#include "condition_lists.h"

#include "labelformat/format_document.h"
#include "platform/text.h"
#include "printengine/builtin.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace designer::condition {
namespace fs = std::filesystem;
namespace pe = printengine;
using labelformat::kHeaderBytes;

namespace {

constexpr std::uint32_t kMostModels = 256;
constexpr std::uint16_t kMsgFileNotOpened = 40047;
constexpr std::size_t kConditionAt = 856, kPrinterNameAt = 888;
constexpr std::size_t kTypeNameBytes = 50;

void listModels(pe::PrinterPlugIn& p)
{
    p.driverSpec = YvPrDriverSpec{};
    p.driverSpec.size = sizeof(YvPrDriverSpec);
    p.entries.YvPrGetDriverSpec(&p.driverSpec);
    const std::uint32_t count = std::min(p.driverSpec.modelCount, kMostModels);
    p.models.assign(count, YvPrPrinterSpec{});
    for (std::uint32_t i = 0; i < count; ++i) {
        p.models[i].size = sizeof(YvPrPrinterSpec);
        p.entries.YvPrGetPrinterSpec(&p.models[i], i);
    }
}

std::string nameOf(const YvPrPrinterSpec& m)
{
    return platform::text::utf8(std::string(m.name, strnlen(m.name, sizeof m.name)));
}

bool isFormatFile(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".fmt";
}

}  // namespace

PlugInList::~PlugInList()
{
    for (pe::PrinterPlugIn& p : plugIns_) pe::FreePrinterPlugInFnBL(&p);
}

void PlugInList::scan(const fs::path& folder)
{
    for (const fs::path& file : pe::plugInFiles(folder)) {
        pe::PrinterPlugIn p;
        p.path = file.string();
        if (!pe::BindPrinterPlugInFnBL(&p)) continue;
        listModels(p);
        plugIns_.push_back(std::move(p));
    }
}

std::size_t PlugInList::modelCount() const
{
    std::size_t n = 0;
    for (const pe::PrinterPlugIn& p : plugIns_) n += p.models.size();
    return n;
}

pe::PrinterPlugIn PlugInList::take(std::size_t index)
{
    pe::PrinterPlugIn taken = std::move(plugIns_.at(index));
    plugIns_[index] = pe::PrinterPlugIn{};
    return taken;
}

namespace {

void addMissing(std::vector<std::uint16_t>& types, std::uint16_t type)
{
    if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
}

}  // namespace

std::vector<std::uint16_t> PlugInList::types() const
{
    std::vector<std::uint16_t> types;
    for (const pe::PrinterPlugIn& p : plugIns_)
        for (const YvPrPrinterSpec& m : p.models) addMissing(types, static_cast<std::uint16_t>(m.typeId));
    return types;
}

std::vector<std::uint16_t> offeredTypes(const std::vector<std::uint16_t>& listed,
                                        const std::vector<std::uint16_t>& plugInTypes)
{
    static constexpr std::uint16_t kWithoutLabelHardware[] = {130, 170};
    std::vector<std::uint16_t> types = listed;
    for (std::uint16_t type : plugInTypes) addMissing(types, type);
    for (std::uint16_t type : kWithoutLabelHardware) addMissing(types, type);
    return types;
}

std::string builtInTypeName(std::uint16_t type)
{
    char name[kTypeNameBytes + 1] = "";
    if (!pe::GetPrinterTypeNameFnB(type, name, kTypeNameBytes)) return {};
    return platform::text::utf8(name);
}

std::vector<PrinterLine> printerLines(const std::vector<std::uint16_t>& types, PlugInList& list, TypeName name)
{
    std::vector<PrinterLine> lines;
    for (std::uint16_t type : types) {
        PrinterLine line;
        auto& plugIns = list.plugIns();
        for (std::size_t p = 0; p < plugIns.size() && line.plugIn < 0; ++p)
            for (std::size_t m = 0; m < plugIns[p].models.size(); ++m) {
                YvPrPrinterSpec& model = plugIns[p].models[m];
                if (model.typeId != type || model.name[0] == '\0') continue;
                model.comboKey = static_cast<std::uint32_t>(lines.size() + 1);
                line = {nameOf(model), type, static_cast<int>(p), static_cast<int>(m)};
                break;
            }
        if (line.plugIn < 0 && type < 256) line = {name(type), type, -1, -1};
        if (line.text.empty()) continue;
        if (line.plugIn < 0) pe::SetBuiltInTypeKeyFnV(type, static_cast<std::uint16_t>(lines.size() + 1));
        lines.push_back(std::move(line));
    }
    return lines;
}

int lineOfType(const std::vector<PrinterLine>& lines, std::uint16_t type)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].type == type) return static_cast<int>(i);
    return -1;
}

int applyConditionToFolder(const fs::path& folder, const labelformat::PrintConditionBytes& condition,
                           const char (&printerName)[labelformat::kPrinterNameField],
                           labelformat::FormatMessages& messages)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (!entry.is_directory(ec) && isFormatFile(entry.path())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const std::string wanted = labelformat::encodeCondition(condition);
    const std::string_view name(printerName, sizeof printerName);
    int changed = 0;
    for (const fs::path& file : files) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        if (!f) {
            messages.error(kMsgFileNotOpened, file.string());
            continue;
        }
        std::string header(kHeaderBytes, '\0');
        if (!f.read(header.data(), kHeaderBytes)) header.resize(static_cast<std::size_t>(f.gcount()));
        f.clear();
        if (header.size() < kHeaderBytes ||
            !labelformat::CheckFormatHeaderFnBL(labelformat::decodeHeader(header), file.string(), messages))
            continue;
        bool wrote = false;
        const auto put = [&](std::size_t at, std::string_view bytes) {
            if (header.compare(at, bytes.size(), bytes) == 0) return;
            f.seekp(static_cast<std::streamoff>(at));
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            wrote = true;
        };
        put(kConditionAt, wanted);
        if (condition.printerType == 128) put(kPrinterNameAt, name);
        f.flush();
        if (wrote && f) ++changed;
    }
    return changed;
}

}  // namespace designer::condition

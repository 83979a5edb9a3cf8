/*
 * Opens the Cubemark library at run time and keeps its entry points in one shared g_binding.
 * LoadQRMakerDLL opens the library, looks up the names, creates the maker and warms it up before
 * it publishes the entries; UnLoadQRMakerDLL undoes this. Drawers reach the entries through
 * cubemark() and tell one load from the next by cubemarkBinding(). A folder set here counts from
 * the next time the library is opened.
 */
#include "binding.h"

#include "cubemark/symbol_request.h"
#include "draw/symbols.h"
#include "platform/paths.h"

#include <dlfcn.h>

#include <vector>

namespace draw::symbols {
namespace {

namespace rq = cubemark::request;

constexpr const char* kLibraryName = "libCubemark.so";

struct Binding {
    void* handle = nullptr;
    CubemarkEntries entries;
    bool bound = false;
    std::uint64_t count = 0;
    std::filesystem::path folder;
} g_binding;

template <class F>
bool bind(F& slot, const char* name)
{
    slot = reinterpret_cast<F>(dlsym(g_binding.handle, name));
    return slot != nullptr;
}

// The chain stops at the first missing name, so one absent entry fails the whole set.
bool bindAll(CubemarkEntries& e)
{
    return bind(e.createObject, "CreateObjectOCX") && bind(e.deleteObject, "DeleteObjectOCX") &&
           bind(e.drawQr, "denso_DrawQR") && bind(e.qrVersion, "GetQRversionEx") && bind(e.drawPdf, "denso_DrawPDF") &&
           bind(e.drawDataMatrix, "denso_DrawDataMatrix") && bind(e.drawMaxiCode, "denso_DrawMaxiCode") &&
           bind(e.drawCode93, "denso_DrawCode93") && bind(e.takeSymbol, "TakeSymbolDibFnH");
}

// A first symbol brings the encoder's tables in before the first label: a
// 6-dot QR Code of "initial" at 200 dots per inch, turned once, the result
// and the picture thrown away.
void warmUp(const CubemarkEntries& e)
{
    std::vector<std::uint8_t> b(rq::kQr.size());
    rq::put32(b.data(), rq::qr::kModel, 2);
    rq::put32(b.data(), rq::qr::kRotation, 1);
    rq::put16(b.data(), rq::qr::kDpi, 200);
    rq::put16(b.data(), rq::qr::kModuleDots, 6);
    const std::string_view data = "initial";
    std::copy(data.begin(), data.end(), b.begin() + std::ptrdiff_t(rq::kQr.data()));
    e.drawQr(b.data());
    if (platform::HGLOBAL dib = e.takeSymbol()) platform::globalFree(dib);
}

}  // namespace

const CubemarkEntries* cubemark()
{
    return g_binding.bound ? &g_binding.entries : nullptr;
}

std::uint64_t cubemarkBinding()
{
    return g_binding.count;
}

void setCubemarkFolder(const std::filesystem::path& folder)
{
    g_binding.folder = folder;
}

}  // namespace draw::symbols

using namespace draw::symbols;

extern "C" {

std::int32_t LoadQRMakerDLL(void)
{
    // An open library is not opened twice. After a failed bind the handle stays, so this gives 0
    // until UnLoadQRMakerDLL clears it.
    if (g_binding.handle) return g_binding.bound ? 1 : 0;
    // Beside the drawing library, never from a search path.
    const std::filesystem::path folder =
        g_binding.folder.empty() ? platform::paths::moduleFolder(reinterpret_cast<const void*>(&LoadQRMakerDLL))
                                 : g_binding.folder;
    g_binding.handle = dlopen((folder / kLibraryName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!g_binding.handle) return 0;
    CubemarkEntries e;
    if (!bindAll(e)) return 0;
    e.createObject();
    warmUp(e);
    // Copied over only once complete and warmed up, so cubemark() does not show a half-filled set.
    g_binding.entries = e;
    g_binding.bound = true;
    // Unloading leaves the count alone: load, unload, load gives 2, and madeSymbol then drops the
    // pictures it kept under 1.
    ++g_binding.count;
    return 1;
}

std::int32_t UnLoadQRMakerDLL(void)
{
    if (!g_binding.handle) return 0;
    // The maker goes before dlclose, while its code is still loaded, and only if a full bind
    // created it.
    if (g_binding.bound) g_binding.entries.deleteObject(0);
    // dlclose gives 0 on success where the system's release gives nonzero.
    const std::int32_t released = dlclose(g_binding.handle) == 0 ? 1 : 0;
    g_binding.handle = nullptr;
    g_binding.entries = {};
    g_binding.bound = false;
    return released;
}
}

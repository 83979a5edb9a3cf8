#include "printengine/recording_engine.h"

#include "printengine/yvbprdll.h"

#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

namespace {

std::mutex g_lock;
std::string g_calls;
// What an export answers, after answering 0 to its next `later` calls.
struct Answer {
    int32_t result = 0;
    int32_t later = 0;
};
std::map<std::string, Answer> g_answers;

std::string text(const char* s)
{
    return s ? std::string("\"") + s + "\"" : "null";
}
std::string text(int32_t v)
{
    return std::to_string(v);
}
std::string text(uint32_t v)
{
    return std::to_string(v);
}
std::string text(const void* p)
{
    return p ? "ptr" : "null";
}

template <typename... Args>
int32_t record(const char* name, Args... args)
{
    std::lock_guard<std::mutex> guard(g_lock);
    const std::string parts[] = {std::string(name), text(args)...};
    std::string line = parts[0];
    for (std::size_t i = 1; i < std::size(parts); ++i) line += (i == 1 ? " " : ", ") + parts[i];
    g_calls += line + "\n";
    auto it = g_answers.find(name);
    if (it == g_answers.end()) return 0;
    if (it->second.later > 0) {
        --it->second.later;
        return 0;
    }
    return it->second.result;
}

}  // namespace

extern "C" {

const char* YvRecordingCalls(void)
{
    return g_calls.c_str();
}

void YvRecordingReset(void)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_calls.clear();
    g_answers.clear();
}

void YvRecordingAnswer(const char* exportName, int32_t result)
{
    YvRecordingAnswerFrom(exportName, 1, result);
}

void YvRecordingAnswerFrom(const char* exportName, int32_t nthCall, int32_t result)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_answers[exportName ? exportName : ""] = {.result = result, .later = nthCall > 1 ? nthCall - 1 : 0};
}

int32_t YvOpenDezDll(const char* a, const char* b)
{
    return record("YvOpenDezDll", a, b);
}
int32_t YvCloseDezDll(void)
{
    return record("YvCloseDezDll");
}
int32_t YvSetFmtDbs(const char* path, int32_t printerNo)
{
    return record("YvSetFmtDbs", path, printerNo);
}
void YvSetPrintMode(int32_t mode)
{
    record("YvSetPrintMode", mode);
}
int32_t YvGetPrintMode(void)
{
    return record("YvGetPrintMode");
}
int32_t YvSetPrintHeadData(const char* r)
{
    return record("YvSetPrintHeadData", r);
}
int32_t YvSetPrintData(const char* r, int32_t method)
{
    return record("YvSetPrintData", r, method);
}
int32_t YvSetPrintFootData(const char* r)
{
    return record("YvSetPrintFootData", r);
}
int32_t YvSetPrintHstRepData(const char* r, int32_t u)
{
    return record("YvSetPrintHstRepData", r, u);
}
void YvSetItemCounter(int32_t v)
{
    record("YvSetItemCounter", v);
}
int32_t YvGetReturnData(const char* name, char* buffer)
{
    if (buffer) buffer[0] = '\0';
    return record("YvGetReturnData", name);
}
int32_t YvGetReferredName(int32_t index, char* buffer, uint16_t* count)
{
    if (buffer) buffer[0] = '\0';
    if (count) *count = 0;
    return record("YvGetReferredName", index);
}
void YvGetFormatSize(int16_t* width, int16_t* height)
{
    if (width) *width = 0;
    if (height) *height = 0;
    record("YvGetFormatSize");
}
void YvGetInsertLabelStruct(void* h, void* d, void* t)
{
    record("YvGetInsertLabelStruct", h, d, t);
}
void* YvForceDisp(void* p)
{
    record("YvForceDisp", p);
    return p;
}
int32_t YvPrintLabel(void)
{
    return record("YvPrintLabel");
}
void YvFeedLabel(void)
{
    record("YvFeedLabel");
}
void YvCutLabel(void)
{
    record("YvCutLabel");
}
int32_t YvPreviewLabel(int32_t w, int32_t h, const char* path)
{
    return record("YvPreviewLabel", w, h, path);
}
int32_t YvGetDELImage(int32_t mode, void* buffer, int32_t*)
{
    return record("YvGetDELImage", mode, buffer);
}
int32_t YvGetDELImageWithData(const char* path, const char* r, int32_t mode, void* buffer, int32_t*)
{
    return record("YvGetDELImageWithData", path, r, mode, buffer);
}
int32_t YvPrintLabelByBmp(uint32_t type, uint32_t no, uint32_t speed, uint32_t contrast, YvBprBitmap bmp, int32_t n)
{
    return record("YvPrintLabelByBmp", type, no, speed, contrast, bmp, n);
}
YvBprDC YvGetDrawDC(void)
{
    record("YvGetDrawDC");
    return nullptr;
}
int32_t YvGetPrintStatus(int32_t u, uint32_t*)
{
    return record("YvGetPrintStatus", u);
}
int32_t YvIsPrinting(void)
{
    return record("YvIsPrinting");
}
int32_t YvShowDialog(uint32_t mode, YvBprWindow w)
{
    return record("YvShowDialog", mode, w);
}
YvBprWindow YvSetParent(YvBprWindow w)
{
    record("YvSetParent", w);
    return w;
}
int32_t YvSetErrorMode(int32_t mode)
{
    return record("YvSetErrorMode", mode);
}
int32_t YvGetErrorMessage(char* buffer, int32_t size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    return record("YvGetErrorMessage", size);
}
void YvGetVersion(uint8_t* code, char* version, char* build)
{
    if (code) *code = 0;
    if (version) std::strcpy(version, "1.1");
    if (build) std::strcpy(build, "-1");
    record("YvGetVersion");
}

}  // extern "C"

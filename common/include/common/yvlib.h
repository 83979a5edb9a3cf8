// YvLib, the suite's common utility library: code pages and character sets,
// the constant text table, double-byte text helpers, numbered messages and
// error boxes, paths, files and folder listings, the settings file and
// temporary files, date and time texts, window and dialog helpers,
// temporary buffers and number functions, and the desktop programs' dialogs
// (passwords, file choice, wait window), DBS header loading and language
// functions. The label suite (print engine, drawing library, designer,
// plug-ins) and the handheld programs link this one library.
//
// Texts are 8-bit texts of the system's code page (CP932 on Japanese
// installations) unless a parameter says UTF-16. Paths are written as the
// suite writes them; both '\' and '/' separate folders, a drive letter
// stands for the installation root (the folder above the library's own
// folder), and a 0x5C that is the second byte of a double-byte character is
// never a separator. Failures return -1, 0 or null as each function says.
#pragma once

#include "platform/export.h"
#include "platform/memory.h"

#include <cstddef>
#include <cstdint>

// A window or dialog: a QWidget* of the calling program, or null.
typedef void* YvHwnd;
// A font of GetLangFontFnH: a QFont* owned by the library.
typedef void* YvHfont;
// File handles of the open and create functions; -1 is no file. The FnHF
// functions give the 32-bit form, the FnHL functions the pointer-sized one;
// every function that takes a handle takes either.
typedef std::int32_t YvHFILE;
typedef std::intptr_t YvHANDLE;

// Window rectangle of ValidateWindowPositionFnB.
struct YvRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// 100-nanosecond intervals since 1601-01-01 UTC, low word first.
struct YvFileTime {
    std::uint32_t low;
    std::uint32_t high;
};

// One entry of YvDirByName: 560 bytes, the name (UTF-16) at offset 40.
struct YvFindRecord {
    std::uint32_t attributes;  // 0x10 folder, 0x01 read-only, 0x80 normal
    YvFileTime creationTime;
    YvFileTime lastAccessTime;
    YvFileTime lastWriteTime;
    std::uint32_t sizeHigh;
    std::uint32_t sizeLow;
    std::uint32_t objectId;
    char16_t fileName[260];
};
static_assert(sizeof(YvFindRecord) == 560);
static_assert(offsetof(YvFindRecord, fileName) == 40);

// The logical-font record of GetSystemFlagFnV, GetLangLogFontFnB and
// SetDBSFontFnV: 60 bytes, the face name at offset 28.
struct YvLogFont {
    std::int32_t height;
    std::int32_t width;
    std::int32_t escapement;
    std::int32_t orientation;
    std::int32_t weight;
    std::uint8_t italic;
    std::uint8_t underline;
    std::uint8_t strikeOut;
    std::uint8_t charSet;
    std::uint8_t outPrecision;
    std::uint8_t clipPrecision;
    std::uint8_t quality;
    std::uint8_t pitchAndFamily;
    char faceName[32];
};
static_assert(sizeof(YvLogFont) == 60);
static_assert(offsetof(YvLogFont, faceName) == 28);

// Access bits and creation dispositions of OpenFileFnHL / OpenFile2FnHL.
enum : std::uint32_t {
    YV_GENERIC_READ = 0x80000000u,
    YV_GENERIC_WRITE = 0x40000000u,
    YV_CREATE_NEW = 1,
    YV_CREATE_ALWAYS = 2,
    YV_OPEN_EXISTING = 3,
    YV_OPEN_ALWAYS = 4,
    YV_TRUNCATE_EXISTING = 5,
};

// Flags of the code-page converters: a new block of the caller's, freed with
// FreeConvBuffer, instead of the shared buffer.
enum : std::uint32_t { YV_CONV_NEW_BLOCK = 1 };

// Bits of the system flag word of GetSystemFlagFnV.
enum : std::uint32_t {
    YV_SYSFLAG_PREVIEW_ROTATION = 0x00000C00u,  // bits 10-11: quarter turns of previews
    YV_SYSFLAG_NO_SPLASH = 0x40000000u,         // bit 30: no start-up window
    YV_SYSFLAG_STRETCH_CANVAS = 0x80000000u,    // bit 31: stretched display on the canvas
};

extern "C" {

// ---- Code pages, character sets and language ------------------------------
// Character sets: 0 Western, 128 Shift-JIS, 129 Hangeul, 134 GB2312,
// 136 Big5, 222 Thai; 1 passed as a character set means the system's.
WMS_EXPORT int GetLocaleName(std::uint32_t locale, char* buffer, int capacity);
WMS_EXPORT std::uint32_t ConvLocale2Codepage(std::uint32_t locale);
WMS_EXPORT int ConvLocale2Charset(std::uint32_t locale);
WMS_EXPORT int ConvCodePage2Charset(std::uint32_t codePage);
WMS_EXPORT std::uint32_t ConvCharset2CodePage(int charset);
WMS_EXPORT int ConvLangID2Charset(std::uint16_t language);
WMS_EXPORT int ReserveLangBuffer(int count, int wide);
WMS_EXPORT int GetLangBufferLength(int wide);
WMS_EXPORT void ReleaseLangBuffer(void);
WMS_EXPORT char16_t* ConvMultiByte2WideChar(std::uint32_t codePage, std::uint32_t flags, const char* text, int length,
                                            int* resultLength);
WMS_EXPORT char* ConvWideChar2MultiByte(std::uint32_t codePage, std::uint32_t flags, const char16_t* text, int length,
                                        int* resultLength);
WMS_EXPORT char* ConvMultiByte2MultiByte(std::uint32_t sourceCodePage, std::uint32_t targetCodePage,
                                         std::uint32_t flags, const char* text, int length, int* resultLength);
WMS_EXPORT void FreeConvBuffer(void* block);
WMS_EXPORT std::uint16_t GetLanguageId(void);
WMS_EXPORT std::int32_t GetKeyLangFnLG(void);
WMS_EXPORT int GetSystemCharset(void);
WMS_EXPORT int GetDefaultCharset(void);
WMS_EXPORT int GetActiveCharset(void);
WMS_EXPORT int IsMBCharsetFnBL(int charset);
WMS_EXPORT int IsMBLanguageFnBL(std::uint16_t language);
WMS_EXPORT int IsMultiByteWindowFnBL(void);

// ---- Constant text table ---------------------------------------------------
WMS_EXPORT const char* GetStaticStringExFnPUB(int row, int charset);
WMS_EXPORT const char* GetStaticStringFnPUB(int row);
WMS_EXPORT std::int16_t GetSpecialStringExFnSW(char* buffer, std::uint16_t capacity, int row, int charset);
WMS_EXPORT std::int16_t GetSpecialStringFnSW(char* buffer, std::uint16_t capacity, int row);
WMS_EXPORT char* YvGetConstStringEx(int number, char* buffer, std::uint16_t capacity, int charset);
WMS_EXPORT char* YvGetConstString(int number, char* buffer, std::uint16_t capacity);
WMS_EXPORT std::uint16_t YvGetConstWCharEx(int index, int swap, int charset);
WMS_EXPORT std::uint16_t YvGetConstWChar(int index, int swap);
WMS_EXPORT const char* GetVersionStringFnPUB(int row);
WMS_EXPORT const char* GetDefPrinterTypeList(void);
// The year before the first year of the era of row 25 (Heisei: 1988; the
// Republic of China: 1911). Dates from 2019-05-01 on belong to Reiwa: use
// the dated forms below for era years.
WMS_EXPORT int GetBaseYear(int charset);
// The era that a date falls in: its base year (era year = year - base) and
// its name in the block of the character set. Before the first era of the
// table the result is the base year of that first era.
WMS_EXPORT int GetEraBaseYearFnSW(int charset, int year, int month, int day);
WMS_EXPORT const char* GetEraNameFnPUB(int charset, int year, int month, int day);
WMS_EXPORT int IsMustReturnKanjiCharFnBL(std::uint16_t character, int charset);
WMS_EXPORT int IsNoReturnKanjiCharFnBL(std::uint16_t character, int charset);

// ---- Double-byte text helpers ----------------------------------------------
WMS_EXPORT int iskanji(int byte);
WMS_EXPORT int iskanjiex(int byte, int charset);
WMS_EXPORT int iskanji2(int byte);
WMS_EXPORT int iskanji2ex(int byte, int charset);
// 0 single byte, 1 first byte, 2 second byte, 255 none.
WMS_EXPORT int nthctype(const char* text, std::uint16_t position);
WMS_EXPORT int nthctype_ex(const char* text, std::uint16_t position, int charset);
WMS_EXPORT char* mbstrchr(const char* text, int byte);
WMS_EXPORT char* mbstrrchr(const char* text, int byte);
WMS_EXPORT char16_t* mbstrchrex(const char16_t* text, char16_t unit);
WMS_EXPORT char16_t* mbstrrchrex(const char16_t* text, char16_t unit);
WMS_EXPORT void DeleteSpaceFnV(char* text, int flag);
WMS_EXPORT void DeleteSpaceExFnV(char* text, int flag, int charset);
WMS_EXPORT int IsEmptyStrFnB(const char* text, int length);
// Cuts the trailing blanks of the first length bytes; writes nothing when
// there are none, so the buffer may be exactly length bytes.
WMS_EXPORT void TrimTailFnV(char* text, int length);
WMS_EXPORT void AppendNullFnV(char* text, int length);
WMS_EXPORT void YvRTrim(char16_t* text);
WMS_EXPORT int lstrrev(char* text);
WMS_EXPORT void strshift(char* text, std::int16_t length, std::int16_t shift);
WMS_EXPORT void strreplace(char* text, const char* oldText, const char* newText);
WMS_EXPORT int isdigit2(int byte);
WMS_EXPORT int isroman2(int byte);
WMS_EXPORT int IsOnlyDigitFnBL(const char* text);
WMS_EXPORT int IsOnlyRomanFnBL(const char* text);
WMS_EXPORT std::int32_t StrToIbyLen(const char* text, int count);

// ---- Numbered messages and error boxes -------------------------------------
// The extra of the error boxes is a number (below 0x10000) or a text
// pointer (see YvText); 0 is none.
WMS_EXPORT int LoadStringFnI(std::uint16_t number, char* buffer, int capacity);
WMS_EXPORT void* LoadBitmapFnH(std::uint16_t number);
WMS_EXPORT void* GetLibHandleFnH(int resources);
WMS_EXPORT char* GetErrorMessageFnPUB(std::uint16_t number, char* buffer);
WMS_EXPORT char* GetLastErrorFnPUB(std::uint32_t code, char* buffer);
WMS_EXPORT int ErrorMessageBFnV(YvHwnd owner, std::uint16_t number, std::uintptr_t extra);
WMS_EXPORT int ErrorMessageNFnV(YvHwnd owner, std::uint16_t number, std::uintptr_t extra);
WMS_EXPORT int ShowLastErrorBFnV(YvHwnd owner, std::uint32_t code, const char* file);
WMS_EXPORT int ShowLastErrorNFnV(YvHwnd owner, std::uint32_t code, const char* file);
WMS_EXPORT void SetErrorModeFnV(int mode);
WMS_EXPORT int GetErrorModeFnBL(void);
WMS_EXPORT std::int16_t ConfirmMessageFnSW(YvHwnd owner, std::uint16_t number, const char* extra, int style);
WMS_EXPORT void UpdateWindowTitleFnV(YvHwnd window, std::uint16_t number, const char* name);

// ---- Paths and file names (buffers of 260 bytes) ---------------------------
WMS_EXPORT int PathAppend(char* path, const char* part);
WMS_EXPORT int PathAddExtension(char* path, const char* extension);
WMS_EXPORT int PathRemoveFileSpec(char* path);
WMS_EXPORT char* PathFindFileName(const char* path);
WMS_EXPORT char* PathFindExtension(const char* path);
WMS_EXPORT char* PathRemoveExtension(char* path);
WMS_EXPORT char* ChangeExtendFnPUB(char* result, const char* path, const char* extension);
WMS_EXPORT void GetPureFileNameFnV(const char* path, char* result);
WMS_EXPORT void GetPathFromFileNameFnV(const char* path, char* result);
WMS_EXPORT void GetFileExtFnV(const char* path, char* result);
WMS_EXPORT int IsCharValidInFileNameFnBL(int character);

// ---- File access and folder listing ----------------------------------------
WMS_EXPORT YvHFILE OpenFileFnHF(const char* path, std::uint16_t mode);
WMS_EXPORT YvHFILE CreateFileFnHF(const char* path);
WMS_EXPORT YvHANDLE OpenFileFnHL(const char* path, std::uint32_t access);
WMS_EXPORT YvHANDLE OpenFile2FnHL(const char* path, std::uint32_t access, std::uint32_t disposition);
WMS_EXPORT YvHANDLE CreateFileFnHL(const char* path);
// Closes a handle of the open and create functions; 1, or 0 for -1.
WMS_EXPORT int CloseFileFnB(YvHANDLE file);
WMS_EXPORT int IsFileExistFnBL(const char* path);
WMS_EXPORT int IsFileCanReadFnB(const char* path);
WMS_EXPORT std::int16_t CopyFileDataFnSW(YvHANDLE source, YvHANDLE target, std::int32_t count);
WMS_EXPORT std::int16_t CopyFileDataFn32SW(YvHANDLE source, YvHANDLE target, std::int32_t count);
WMS_EXPORT int ChangeFileSizeFnB(YvHANDLE file, std::int32_t size);
WMS_EXPORT std::int32_t ReadStringFnUL(char* buffer, std::uint32_t capacity, YvHANDLE file, int keepNewline);
WMS_EXPORT std::int32_t ReadStringFnSL(char* buffer, std::uint32_t capacity, YvHANDLE file, int keepNewline);
WMS_EXPORT std::int32_t WriteStringFnUL(const char* text, YvHANDLE file, int newline);
WMS_EXPORT int WriteCharFnB(int byte, YvHANDLE file);
WMS_EXPORT int IsEndOfFileFnB(YvHANDLE file);
WMS_EXPORT int YvRenameFileExt(const char* path, const char* extension);
WMS_EXPORT int DeltreeFnB(const char* folder, int removeFolder);
WMS_EXPORT std::int32_t YvDirByName(const char* pattern, YvFindRecord** list, int sort, int ascending);
WMS_EXPORT void YvDirFreeMem(YvFindRecord* list);

// ---- Library start-up, settings file and temporary files -------------------
WMS_EXPORT int LibInit(void);
WMS_EXPORT const char* MQLGetIniFileName(void);
WMS_EXPORT int GetModuleDirectory(char* buffer, int capacity);
WMS_EXPORT std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* fallback,
                                                 char* buffer, std::uint32_t capacity, const char* file);
WMS_EXPORT std::int32_t GetPrivateProfileInt(const char* section, const char* key, std::int32_t fallback,
                                             const char* file);
WMS_EXPORT int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
WMS_EXPORT int printd(const char* format, ...);
WMS_EXPORT const char* GetTempPathFnPUB(void);
WMS_EXPORT char* GetTempFileNameFnPUB(char* buffer);
WMS_EXPORT YvHFILE CreateTmpFileFnHF(char* buffer);
WMS_EXPORT YvHANDLE CreateTmpFileFnHL(char* buffer);
WMS_EXPORT char* GetFileNameOfTempFileFnPCH(const char* path);
WMS_EXPORT void* GetSystemFlagFnV(void* fontRecord, std::uint32_t* flags);
WMS_EXPORT void LoadStopParamFnV(std::uint8_t* delimiter, std::uint8_t* quote, std::uint8_t* header);

// ---- Date and time texts ---------------------------------------------------
WMS_EXPORT int ChkDateTimeFmtFnBL(const char* text, std::uint16_t flags);
WMS_EXPORT void ConvertDateTimeFmtFnV(const char* text, char* result, std::uint16_t flags, std::uint16_t form);

// ---- Window, dialog and message-loop helpers -------------------------------
// Controls are found by their id (the Qt property "controlId").
WMS_EXPORT void SetWaitCursorFnV(int on);
WMS_EXPORT void SwitchMenuFnV(YvHwnd window, int position, std::uint16_t command, int on);
WMS_EXPORT void SetMenuStateFnV(int value);
WMS_EXPORT std::uint8_t GetMenuOffsetFnUB(void);
WMS_EXPORT void SetDlgItemLongFnV(YvHwnd dialog, std::uint16_t id, std::int32_t value);
WMS_EXPORT std::int32_t GetDlgItemLongFnSL(YvHwnd dialog, std::uint16_t id);
WMS_EXPORT std::int16_t GetDlgItemIntFnSW(YvHwnd dialog, std::uint16_t id, int isSigned);
WMS_EXPORT std::int32_t GetDlgItemIntEx(YvHwnd dialog, std::uint16_t id, int unused, int base);
WMS_EXPORT void CenterDialogFnV(YvHwnd window, YvHwnd parent);
WMS_EXPORT int ValidateWindowPositionFnB(YvRect* rect);
WMS_EXPORT void DoEventsFnV(YvHwnd window, std::uint16_t milliseconds);
WMS_EXPORT int IsHookOkFnBL(YvHwnd window);
WMS_EXPORT int IsKanjiInFnBL(YvHwnd window);

// ---- Temporary buffers and number functions --------------------------------
WMS_EXPORT void* GetTmpBufFnPV(std::uint32_t size);
WMS_EXPORT void FreeTmpBufFnV(void* buffer);
WMS_EXPORT std::int16_t AdjustBufSizeFnSW(void** buffer, std::uint32_t size);
WMS_EXPORT double yvfloor(double value);
WMS_EXPORT double yvceil(double value);
WMS_EXPORT std::int32_t yvatol(const char* text);
WMS_EXPORT int yvatoi(const char* text);
WMS_EXPORT double yvpow(double base, double exponent);
WMS_EXPORT std::int32_t yvmod(const char* digits, std::int32_t divisor);
WMS_EXPORT int yverrno(void);

// ---- Desktop programs: boxes, logging, system -------------------------------
WMS_EXPORT int ShowODBCErrorFnBL(void);
WMS_EXPORT YvHwnd ShowWaitMessageFnH(YvHwnd owner, const char* text);
WMS_EXPORT void ShowAboutMessageFnV(YvHwnd owner, std::uint16_t number);
WMS_EXPORT void SetDezMessageFnV(const char* kind, const char* text);
// Writes one tagged line to the trace log (libTracelet.so beside this
// library). The format is a printf format: pass texts as LogFnV(tag, "%s",
// text), or through LogTextFnV, never as the format.
WMS_EXPORT int LogFnV(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
WMS_EXPORT int LogTextFnV(const char* tag, const char* text);
WMS_EXPORT void OutputDebugStringEx(const char* format, ...) __attribute__((format(printf, 1, 2)));
WMS_EXPORT int IsWindowsNTFnB(void);
WMS_EXPORT std::uint8_t GetSystemTypeFnUB(void);
WMS_EXPORT int ConvMemSizeFnI(std::uint32_t* bytes);

// ---- Desktop programs: passwords and file choice ----------------------------
WMS_EXPORT int CheckPasswordFnBL(YvHwnd owner, const char* expected, const char* name);
// The field holds 20 bytes: at most 19 and a NUL.
WMS_EXPORT int SetPasswordFnBL(YvHwnd owner, char* field);
// The buffer holds 256 bytes (260 for GetDirNameFnSW); filter is a text
// number (38004 formats, 38005 DBS files, 38006 images, 38012 linked DBS,
// 38013 firmware).
WMS_EXPORT std::int16_t GetFileNameFnSW(char* buffer, std::uint16_t filter, int flags);
WMS_EXPORT std::int16_t GetFileNameSFnSW(char* buffer, std::uint16_t filter, int flags);
WMS_EXPORT std::int16_t GetDirNameFnSW(char* buffer);

// ---- Desktop programs: DBS files --------------------------------------------
// header: 2272 bytes; columns: 656 bytes per column of the header's count.
WMS_EXPORT YvHFILE LoadDbsInfoFnHF(const char* path, void* header, int mode);
WMS_EXPORT void LoadDbsListFnV(YvHANDLE file, const void* header, void* columns);
WMS_EXPORT void SetDBSFontFnV(const YvLogFont* font, void* header);

// ---- Desktop programs: dialog values ----------------------------------------
WMS_EXPORT std::int16_t GetDlgItemMmFnSW(YvHwnd dialog, std::uint16_t id, int minimum, int maximum);
WMS_EXPORT void SetDlgItemMmFnV(YvHwnd dialog, std::uint16_t id, int value);
WMS_EXPORT std::int16_t GetDlgItemMmExFnSW(YvHwnd dialog, std::uint16_t id, int minimum, int maximum, int decimals);
WMS_EXPORT void SetDlgItemMmExFnV(YvHwnd dialog, std::uint16_t id, int value, int decimals);
WMS_EXPORT float GetDlgItemFloatFnFL(YvHwnd dialog, std::uint16_t id);
WMS_EXPORT void SetDlgItemFloatFnV(YvHwnd dialog, std::uint16_t id, const char* format, float value);
WMS_EXPORT double GetDlgItemDoubleFnDB(YvHwnd dialog, std::uint16_t id);
WMS_EXPORT void SetDlgItemDoubleFnV(YvHwnd dialog, std::uint16_t id, double value);
WMS_EXPORT void InitCombineBoxFnV(YvHwnd dialog, void* module, std::uint16_t id, std::uint16_t firstText, int count);

// ---- Desktop programs: language and input method ----------------------------
WMS_EXPORT void LoadDialogItemsFnV(const char* dialogTemplate, YvHwnd dialog);
WMS_EXPORT void LoadDialogItemsExFnV(const char* dialogTemplate, YvHwnd dialog, const char* model);
WMS_EXPORT void RegisterDLLPrinterFnV(const char* model, void* module);
WMS_EXPORT void LoadMenuItemsFnV(void* module, YvHwnd mainWindow);
// menu: a QMenu*.
WMS_EXPORT void InitialLangMenuFnV(void* menu);
WMS_EXPORT void SwitchLanguageFnV(void* menu, int language);
WMS_EXPORT YvHfont GetLangFontFnH(void);
WMS_EXPORT int GetLangLogFontFnB(YvLogFont* font, int flag);
WMS_EXPORT void SetImeStateFnV(YvHwnd window, int open);
WMS_EXPORT void SetImeStateExFnV(YvHwnd window, int open, int charset);
WMS_EXPORT int SetImeEnableFnB(YvHwnd window, int enable);
WMS_EXPORT void DoCmdSoftKeyboardFnV(int command, YvHwnd edit);

// ---- Desktop programs: text and arrays ---------------------------------------
// size is the code's length in digits. Direction 1 packs up to size digits
// into (size + 1) / 2 bytes; direction 0 writes at most size digits and a
// NUL, so its target holds size + 1 bytes.
WMS_EXPORT std::int16_t AsciiAndBcdExFnSW(const char* source, char* target, int size, int direction, int mode);
WMS_EXPORT void CheckSqlNameFnV(char* name, int size);
WMS_EXPORT std::uint16_t JisSToSJisSFnUW(std::uint16_t jis);
WMS_EXPORT std::uint16_t hantozen(std::uint16_t character);
WMS_EXPORT std::uint16_t zentohan(std::uint16_t character);
WMS_EXPORT int btom(const char* text, int length, int charset);
WMS_EXPORT int yv_strncmp(const char* a, const char* b, int count);
WMS_EXPORT int FindByteArray(const std::uint8_t* array, int count, std::uint8_t value);
WMS_EXPORT std::uint16_t FindWordArray(const std::uint16_t* array, int count, std::uint16_t value);
// Orders indexes by keys[index]; width 8 = double keys, 4/2/1 signed integers.
WMS_EXPORT void ShellSortFnV(std::int32_t* indexes, const void* keys, int width, int count, int descending);

}  // extern "C"

// The extra argument of the error boxes for a text.
inline std::uintptr_t YvText(const char* text)
{
    return reinterpret_cast<std::uintptr_t>(text);
}

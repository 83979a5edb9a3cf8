// What the parts of the library share inside it, and the seams its tests
// use. Nothing here is exported.
#pragma once

#include "common/yvlib.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace yvlib {

// ---- Character sets ----
// The device's default ANSI code page: 932 unless a test says otherwise.
unsigned ansiCodePage();
void setAnsiCodePage(unsigned codePage);
// A character-set argument with 1 resolved to the system character set.
int resolveCharset(int charset);
// Code page 0 (the ANSI page), 1 (OEM) and 3 (the thread's) resolved.
unsigned resolveCodePage(unsigned codePage);

// System-code-page text <-> UTF-8 (Qt and the file system speak UTF-8).
std::string toUtf8(std::string_view systemText);
std::string fromUtf8(std::string_view utf8);

// ---- Double-byte text ----
bool isLead(std::uint8_t byte, int charset);
bool isTrail(std::uint8_t byte, int charset);
// The longest prefix of at most maxBytes bytes that does not split a
// double-byte character of the system character set.
std::string_view cutText(std::string_view text, std::size_t maxBytes);
// The last separator ('\' or '/') that is not a second byte, or nullptr.
const char* lastSeparator(const char* path);

// ---- Constant text table ----
// Row of the block of a character set (already resolved), or nullptr.
const char* tableRow(int row, int charset);

// ---- Messages ----
// A numbered text in the system code page; empty when there is none.
std::string messageText(std::uint16_t number);
// The face of the user-interface font in the system code page.
std::string faceName();
// Shows an error box (or, with confirm, the OK/Cancel box) with a text of
// the system code page; 1 for OK, 0 for Cancel.
int showErrorBox(YvHwnd owner, const std::string& text, bool confirm);
// The message of a system error code, without trailing line ends.
std::string systemErrorText(int code);
// The composed-text limit: 339 bytes and a NUL.
inline constexpr std::size_t kComposedMax = 339;

// ---- Debugger output ----
void debugOutput(std::string_view text);
// Where debugger output goes (standard error by default); tests catch it.
void setDebugSink(std::function<void(std::string_view)> sink);
// Whether a test has put its own sink in place.
bool debugOutputCaught();

// ---- Files ----
// A path as the suite writes it made into a path of this machine.
std::string osPath(const char* path);
// The installation root: the folder above the library's folder.
std::filesystem::path installRoot();
// Whether a file name matches a Windows pattern ('*', '?', case-insensitive,
// "*.*" also matching a name without a dot).
bool matchesPattern(std::string_view name, std::string_view pattern);

// ---- Settings and temporary files ----
// Points the settings file somewhere else (tests); empty: back to the
// installation's Ini folder.
void setSettingsPath(const std::string& path);
// Removes this process's temporary folder now (as unloading the library
// does) and forgets it.
void removeTempFolder();

// ---- Windows ----
// The menu offset flag (SetMenuStateFnV, cleared by LibInit).
bool menuOffset();
void setMenuOffset(bool on);

// Keeps a window rectangle usable on a screen of the size given; true when
// nothing changed.
bool keepOnScreen(YvRect& rect, int screenWidth, int screenHeight);

// The text of a dialog control in the system code page (empty when there
// is no such control), and the setter; both through platform/ui.
std::string controlText(YvHwnd dialog, std::uint16_t id);
void setControlText(YvHwnd dialog, std::uint16_t id, const std::string& systemText);

// ---- State for tests ----
void resetTmpBuffers();
void resetWaitTable();
void resetLangBuffer();

}  // namespace yvlib

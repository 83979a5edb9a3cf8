// Side files and the format of a batch record. A side file is an empty
// copy of a list table's layout in the private temporary folder, which a
// job lists its printed rows into in place of the table: ".bp1" to ".bp3"
// for the format's database links 0 to 2, ".bp4" for a callout's table.
//
// Paths that come from data (format-name column values, callout paths,
// "\name" temporary names, next-link values) are taken only when they lie
// in the format's folder, the installation's data folder or the private
// temporary folder; a path with a ".." part is refused.
#pragma once

#include "dbbridge/dbs.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace printengine {

inline constexpr std::uint16_t kMsgCannotOpenDbs = 40047;

// 1 when name ends in ".bp1" to ".bp4" (small letters) and has at least 4
// characters.
int IsBpFileFnB(const char* name);
// The side file of database link 0-2 (out holds kPathSize bytes): "[Orders]x"
// gives "Orders].bp1", "...\Parts.dbs" for link 2 "Parts.bp3", in the
// temporary folder.
void GetLinkBpNameFnV(std::size_t link, const char* dbsPath, char* out);
// The side file of the callout at object row (out holds kPathSize bytes):
// 0 when its path already names a ".bp4" file (copied as it is), 1 when a
// name was built from the path's file name and the first key object.
int GetCalloutBpNameFnB(std::size_t object, char* out);

// A path from data (system code page, as formats write it) as a path of
// this machine, when it lies where data may come from; nothing otherwise.
std::optional<std::filesystem::path> dataPath(std::string_view path);
// Any path as formats write it, as a path of this machine (relative paths
// from the working folder): for files the user chose.
std::filesystem::path enginePath(std::string_view path);
// Copies a path into a buffer of kPathSize bytes, cut where a character
// ends.
void putPath(char* out, const std::string& path);
// The private temporary folder of this process.
std::filesystem::path privateTempFolder();

}  // namespace printengine

// What happens when the engine library is loaded into a process and when it
// leaves it. The shared library runs these from its load and unload hooks;
// tests call them directly.
#pragma once

namespace printengine {

void engineLoad();
// Leaves no temporary folder behind: the files it deletes are those of the
// folder the load found, never a folder made anew.
void engineUnload();
// Deletes this process's extracted images (BMR*.TMP) and sub-label files
// (SUB*.TMP) in its private temporary folder.
void DeleteEngineTmpFilesFnV();

}  // namespace printengine

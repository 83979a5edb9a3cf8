/* A C program without Qt loads the print engine and calls every export.
   It lays out an installation root of its own (Exe with copies of the
   build's libraries, Ini with the settings file, its own temporary folder),
   so that the engine's settings and trace are the test's. */
#define _GNU_SOURCE
#include "printengine/yvbprdll.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* CHECK adds to this count and the run goes on, so one run reports every failed check up to its
   end. main makes its exit status from it and removes the installation root only while it is 0. */
static int failures = 0;

/* The loop that runs once makes the macro a single statement, so it can stand in an if without
   braces. The condition is evaluated exactly once, which is why calls with effects, such as
   YvCloseDezDll, may be written inside it. */
#define CHECK(cond)                                                            \
    do {                                                                       \
        if (!(cond)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                        \
        }                                                                      \
    } while (0)

/* Answers 1 only if the whole file was copied. An existing target is emptied first, and a new one
   is created executable. A write that takes fewer bytes than were read counts as a failure and
   ends the loop. */
static int copyFile(const char* from, const char* to)
{
    int in = open(from, O_RDONLY);
    int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0755);
    char buffer[65536];
    ssize_t n = 0;
    int ok = in >= 0 && out >= 0;
    while (ok && (n = read(in, buffer, sizeof buffer)) > 0) ok = write(out, buffer, (size_t)n) == n;
    /* Either open may have failed alone, so each descriptor is tested before it is closed. */
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    /* n is 0 only at the end of the source: a read error leaves -1, and a failed write leaves the
       positive count of the last read. An empty source is a success. */
    return ok && n == 0;
}

/* Copies the folder's entries whose names end in .so and stops at the first failure. A folder
   without any still answers 1; the dlopen calls in main then fail instead. */
static int copyLibraries(const char* from, const char* to)
{
    DIR* dir = opendir(from);
    struct dirent* e;
    char a[4096], b[4096];
    int ok = dir != NULL;
    while (ok && (e = readdir(dir)) != NULL) {
        size_t len = strlen(e->d_name);
        /* The length test comes first because the comparison starts three characters before the
           end, which a shorter name does not have. A name such as libx.so.1 does not end in .so
           and is skipped. */
        if (len < 4 || strcmp(e->d_name + len - 3, ".so") != 0) continue;
        snprintf(a, sizeof a, "%s/%s", from, e->d_name);
        snprintf(b, sizeof b, "%s/%s", to, e->d_name);
        ok = copyFile(a, b);
    }
    if (dir) closedir(dir);
    return ok;
}

/* Binary mode writes the text as given, so the settings file keeps its CR LF line ends. */
static void writeText(const char* path, const char* text)
{
    FILE* f = fopen(path, "wb");
    if (f) {
        fputs(text, f);
        fclose(f);
    }
}

static int exists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

/* Declares a pointer named p plus the export's name, for example pYvIsPrinting, and fills it by
   dlsym. The type is taken from the header's declaration, so the compiler checks each call against
   the header while the address comes from the loaded library. */
#define BIND(handle, name) __typeof__(name)* p##name = (__typeof__(name)*)dlsym(handle, #name)

/* Exit status 0 means that all checks passed, 1 that a library, an export or a check failed, and 2
   that the arguments or the installation root could not be set up. */
int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s BUILD_EXE_FOLDER\n", argv[0]);
        return 2;
    }
    char root[] = "/tmp/engine-c-XXXXXX";
    /* mkdtemp writes the final name over the X characters, so root has to be a writable array and
       not a pointer to a literal. */
    if (!mkdtemp(root)) return 2;
    char path[4096], exe[4096];
    snprintf(exe, sizeof exe, "%s/Exe", root);
    mkdir(exe, 0755);
    snprintf(path, sizeof path, "%s/Ini", root);
    mkdir(path, 0755);
    snprintf(path, sizeof path, "%s/Tmp", root);
    mkdir(path, 0700);
    /* Set before the libraries are loaded, so that code reading the variable at load time or later
       gets this folder. */
    setenv("TMPDIR", path, 1);
    snprintf(path, sizeof path, "%s/Ini/MARQUILL.INI", root);
    /* YvGetErrorMessage is expected to answer this Message further down, so the two texts must
       change together. */
    writeText(path, "[BackPrinting]\r\nMessage=PAPER OUT\r\nCondFlag=8\r\n");
    if (!copyLibraries(argv[1], exe)) {
        fprintf(stderr, "cannot copy the libraries of %s\n", argv[1]);
        return 2;
    }

    snprintf(path, sizeof path, "%s/libYvLib.so", exe);
    /* RTLD_NOW resolves the functions at once, so an undefined one fails here and not at its first
       call. The handle is held until after the engine is closed. */
    void* yvlib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    snprintf(path, sizeof path, "%s/libYvBprdll.so", exe);
    void* engine = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!engine || !yvlib) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }

    /* Images left in this process's temporary folder go with the engine;
       other files stay. */
    const char* (*tempPath)(void) = (const char* (*)(void))dlsym(yvlib, "GetTempPathFnPUB");
    CHECK(tempPath != NULL);
    char bmr[4096], sub[4096], keep[4096];
    snprintf(bmr, sizeof bmr, "%s/BMR0001.TMP", tempPath());
    snprintf(sub, sizeof sub, "%s/sub7.tmp", tempPath());
    snprintf(keep, sizeof keep, "%s/MQL0001.TMP", tempPath());
    /* All three files exist before the first engine call. After the unload the first two must be
       gone and the third must remain, which shows that the clean-up goes by name and does not
       empty the folder. */
    writeText(bmr, "x");
    writeText(sub, "x");
    writeText(keep, "x");

    BIND(engine, YvGetVersion);
    BIND(engine, YvOpenDezDll);
    BIND(engine, YvCloseDezDll);
    BIND(engine, YvSetFmtDbs);
    BIND(engine, YvSetPrintMode);
    BIND(engine, YvGetPrintMode);
    BIND(engine, YvSetPrintHeadData);
    BIND(engine, YvSetPrintData);
    BIND(engine, YvSetPrintFootData);
    BIND(engine, YvSetPrintHstRepData);
    BIND(engine, YvSetItemCounter);
    BIND(engine, YvGetReturnData);
    BIND(engine, YvGetReferredName);
    BIND(engine, YvGetFormatSize);
    BIND(engine, YvGetInsertLabelStruct);
    BIND(engine, YvForceDisp);
    BIND(engine, YvPrintLabel);
    BIND(engine, YvFeedLabel);
    BIND(engine, YvCutLabel);
    BIND(engine, YvPreviewLabel);
    BIND(engine, YvGetDELImage);
    BIND(engine, YvGetDELImageWithData);
    BIND(engine, YvPrintLabelByBmp);
    BIND(engine, YvGetDrawDC);
    BIND(engine, YvGetPrintStatus);
    BIND(engine, YvIsPrinting);
    BIND(engine, YvShowDialog);
    BIND(engine, YvSetParent);
    BIND(engine, YvSetErrorMode);
    BIND(engine, YvGetErrorMessage);
    /* The order matters only for the message below, which prints the index from 0: 0 is
       YvGetVersion, 30 is BitmapToDIB. The last seven are looked up for their presence and are not
       called. */
    void* all[] = {pYvGetVersion,
                   pYvOpenDezDll,
                   pYvCloseDezDll,
                   pYvSetFmtDbs,
                   pYvSetPrintMode,
                   pYvGetPrintMode,
                   pYvSetPrintHeadData,
                   pYvSetPrintData,
                   pYvSetPrintFootData,
                   pYvSetPrintHstRepData,
                   pYvSetItemCounter,
                   pYvGetReturnData,
                   pYvGetReferredName,
                   pYvGetFormatSize,
                   pYvGetInsertLabelStruct,
                   pYvForceDisp,
                   pYvPrintLabel,
                   pYvFeedLabel,
                   pYvCutLabel,
                   pYvPreviewLabel,
                   pYvGetDELImage,
                   pYvGetDELImageWithData,
                   pYvPrintLabelByBmp,
                   pYvGetDrawDC,
                   pYvGetPrintStatus,
                   pYvIsPrinting,
                   pYvShowDialog,
                   pYvSetParent,
                   pYvSetErrorMode,
                   pYvGetErrorMessage,
                   dlsym(engine, "BitmapToDIB"),
                   dlsym(engine, "CompareBitmapFnSW"),
                   dlsym(engine, "DIBNumColors"),
                   dlsym(engine, "FindDIBBits"),
                   dlsym(engine, "InitBitmapInfoHeader"),
                   dlsym(engine, "PaletteSize"),
                   dlsym(engine, "PrintHeadProtectFnV")};
    for (size_t i = 0; i < sizeof all / sizeof all[0]; ++i)
        if (!all[i]) {
            fprintf(stderr, "export %zu missing\n", i);
            return 1;
        }

    uint8_t code = 0;
    char version[16] = "", build[16] = "";
    pYvGetVersion(&code, version, build);
    CHECK(strcmp(version, "1.1") == 0);
    CHECK(strcmp(build, "-1") == 0);
    /* All three outputs may be null; the check is that the call returns. */
    pYvGetVersion(NULL, NULL, NULL);

    /* Opening may succeed or fail on the machine that runs the test, so both are accepted. The
       first close must agree with that outcome, and a second close must answer 0 in either case. */
    int32_t opened = pYvOpenDezDll("", "");
    CHECK(opened == 0 || opened == 1);
    int32_t closed = pYvCloseDezDll();
    CHECK(opened ? closed != 0 : closed == 0);
    CHECK(pYvCloseDezDll() == 0);

    char message[64];
    CHECK(pYvGetErrorMessage(message, sizeof message) == 1);
    CHECK(strcmp(message, "PAPER OUT") == 0);
    /* A size of 6 leaves room for five characters and the terminator. The buffer still holds the
       whole text from the call before, so the comparison passes only if the terminator is really
       written after PAPER. */
    CHECK(pYvGetErrorMessage(message, 6) == 1);
    CHECK(strcmp(message, "PAPER") == 0);

    /* 77 is a mark: with no job the status is 0 and the caller's variable must stay untouched. */
    uint32_t remaining = 77;
    CHECK(pYvGetPrintStatus(0, &remaining) == 0);
    CHECK(remaining == 77);
    CHECK(pYvIsPrinting() == 0);

    pYvSetPrintMode(1);
    CHECK(pYvGetPrintMode() == 1);
    pYvSetPrintMode(0);
    CHECK(pYvGetPrintMode() == 0);

    CHECK(pYvShowDialog(3, NULL) == 0);
    CHECK(pYvShowDialog(1, NULL) == 1);
    /* Only the address of this variable is used; it never gets a value and must not be read. */
    int marker;
    CHECK(pYvSetParent(&marker) == &marker);
    CHECK(pYvSetParent(NULL) == NULL);
    /* The second call has to answer 0, the mode set just before, and not the 1 it is given. */
    pYvSetErrorMode(0);
    CHECK(pYvSetErrorMode(1) == 0);
    pYvSetItemCounter(5);
    CHECK(pYvForceDisp(&marker) == &marker);
    CHECK(pYvGetDrawDC() == NULL);

    /* Path rules work; a format that is not there is not loaded. */
    CHECK(pYvSetFmtDbs("ab", 0) == -1);
    CHECK(pYvSetFmtDbs("/labels/a.fmt", 3) == -1);

    /* Without a format a head or slot record finds no input objects and
       there is no foot part; everything else that needs a format or a job
       answers -1. */
    char buffer[64] = "";
    /* The values that are not zero show that the calls below really store zeros and do not merely
       leave the variables alone. */
    uint16_t count = 9;
    int16_t width = 5, height = 5;
    int32_t size = 0;
    CHECK(pYvSetPrintHeadData("\"a\"") == 0);
    CHECK(pYvSetPrintData("\"a\"", 1) == -1);
    /* An unsigned 16-bit answer widens to 65535 in a comparison and could not equal -1, so it is
       compared with 0xFFFF. */
    CHECK(pYvSetPrintFootData("\"a\"") == 0xFFFF);
    CHECK(pYvSetPrintHstRepData("\"a\"", 0) == 0);
    CHECK(pYvGetReturnData("name", buffer) == -1);
    /* The left side of && is finished before the right side is read, so count is tested after the
       call has stored it. */
    CHECK(pYvGetReferredName(0, buffer, &count) == -1 && count == 0);
    pYvGetFormatSize(&width, &height);
    CHECK(width == 0 && height == 0);
    {
        /* The caller's header is 1024 bytes and names no room for the rest. */
        char header[1024] = {0};
        pYvGetInsertLabelStruct(header, buffer, buffer);
        CHECK(header[0] == 0);
    }
    CHECK(pYvPrintLabel() == -1);
    pYvFeedLabel();
    pYvCutLabel();
    CHECK(pYvPreviewLabel(10, 10, "/nonexistent/p.bmp") == -1);
    CHECK(pYvGetDELImage(2, buffer, &size) == -1);
    CHECK(pYvGetDELImageWithData("/labels/a.fmt", "\"a\"", 2, buffer, &size) == -1);
    CHECK(pYvPrintLabelByBmp(259, 1, 100, 50, NULL, 1) == -1);
    /* The refused print calls above must not leave the engine marked as printing. */
    CHECK(pYvIsPrinting() == 0);

    dlclose(engine);
    snprintf(path, sizeof path, "%s/libYvBprdll.so", exe);
    /* RTLD_NOLOAD loads nothing: it answers a handle only if the library is still resident. That
       handle adds a reference, which the dlclose below gives back. */
    void* still = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (still) {
        /* The sanitizer builds keep the 2-D symbol library, which binds to
           the engine, until the process ends: the engine unloads then. */
        fprintf(stderr, "note: the engine stays loaded until exit; its unloading is not checked here\n");
        dlclose(still);
    } else {
        CHECK(!exists(bmr));
        CHECK(!exists(sub));
        CHECK(exists(keep));
    }

    /* Every export above wrote its "IF" line to the trace. */
    char command[8192];
    /* Both searches must succeed. The option -a reads the trace as text even if it holds binary
       bytes, and the second pattern repeats the arguments of the first YvSetFmtDbs call, its runs
       of blanks included. */
    snprintf(command, sizeof command,
             "grep -rqa 'YvGetVersion' '%s/TRACELET' && grep -rqa 'YvSetFmtDbs   Name=ab    Printer=0' '%s/TRACELET'",
             root, root);
    CHECK(system(command) == 0);

    dlclose(yvlib);
    snprintf(command, sizeof command, "rm -rf '%s'", root);
    /* After a failure the folder stays, with its trace and settings, for a look at what happened.
       A failed removal is reported but does not change the exit status. */
    if (failures == 0 && system(command) != 0) fprintf(stderr, "could not remove %s\n", root);
    return failures == 0 ? 0 : 1;
}

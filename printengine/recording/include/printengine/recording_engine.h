// A stand-in print engine for the tests of the programs that print: it
// implements the engine's header, records every call as one line ("name
// arg, arg") and answers what a test tells it to. Built as libYvBprdll.so
// in tests/recording, so that a test puts it in a program's folder.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The calls so far, one line each, oldest first.
__attribute__((visibility("default"))) const char* YvRecordingCalls(void);
__attribute__((visibility("default"))) void YvRecordingReset(void);
// What the named export answers from now on (0 unless told).
__attribute__((visibility("default"))) void YvRecordingAnswer(const char* exportName, int32_t result);
// The same from the export's nthCall-th call on (1: the next call); the
// calls before it answer 0. A failure in the middle of a job.
__attribute__((visibility("default"))) void YvRecordingAnswerFrom(const char* exportName, int32_t nthCall,
                                                                  int32_t result);

#ifdef __cplusplus
}  // extern "C"
#endif

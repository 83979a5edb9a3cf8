// Marks what a shared library exports; everything else stays hidden.
#pragma once

#define WMS_EXPORT __attribute__((visibility("default")))

// Encoding rates of the symbologies labels use most: every label of a
// print job encodes its barcodes again, so an encode must cost far less
// than the label's raster.
// Each symbology encodes a label's usual data (a code, a lot, a quantity), the
// same text every call: the encoders keep nothing between calls. No figure of
// its own to meet: the encode is part of bench_barcode_draw's object, whose
// goal is libzint's rate or better. One core: the benchmark's one thread.
#include "draw/barcode.h"

#include <benchmark/benchmark.h>

using namespace draw::barcode;

static void encodeLoop(benchmark::State& state, const EncodeRequest& request)
{
    for (auto _ : state) {
        EncodeResult r = encode(request);
        benchmark::DoNotOptimize(r);
        if (!r.encoded()) state.SkipWithError(refusalText(r.refusal));
    }
    state.SetItemsProcessed(state.iterations());
}

static void BM_Ean13(benchmark::State& state)
{
    encodeLoop(state, {.type = 3, .flags = flags::kCheckDigit, .text = "490123456789"});
}
BENCHMARK(BM_Ean13);

static void BM_Code128_Escapes(benchmark::State& state)
{
    encodeLoop(state, {.type = 8, .flags = flags::kCheckDigit, .text = "LOT^C20240517^B-A0042-X"});
}
BENCHMARK(BM_Code128_Escapes);

static void BM_Code128_ControlString(benchmark::State& state)
{
    encodeLoop(state, {.type = 8, .text = "PALLET1234567890", .control = "^b      ^C          "});
}
BENCHMARK(BM_Code128_ControlString);

static void BM_Gs1_128(benchmark::State& state)
{
    encodeLoop(state, {.type = 12, .text = "(01)04912345123459(17)251231(10)LOT42^1(21)123456"});
}
BENCHMARK(BM_Gs1_128);

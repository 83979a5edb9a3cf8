// The stock screens on the stock fixture's warehouses: the kit's screen
// fixture over the stock database.
#pragma once

#include "screen_fixture.h"
#include "stock_fixture.h"

namespace stock::testing {

template <class Screen, class Param = Dialect>
class ScreenTest : public kit::testing::ScreenFixture<Screen, StockTest<Param>> {};

}  // namespace stock::testing

// A product's save from its dialog together with its picture (slot 1 of
// t_item_image, keyed by the product's code and model).
#pragma once

#include "warehouse/parts/item_pictures.h"
#include "warehouse/products/products.h"

#include <cstdint>
#include <optional>
#include <string>

namespace products {

class ProductSave : public records::RecordBase {
public:
    ProductSave();

    // AddNew (adding) or Update of product; a model changed from
    // storedSymbol takes the product's picture row with it; a picture
    // given is stored. 1 when all stand; below 1 with nothing written (the
    // part that refused has said why).
    std::int32_t Save(Cls_ProductM& product, bool adding, const std::string& storedSymbol,
                      const std::optional<parts::ItemPicture>& picture);
};

}  // namespace products

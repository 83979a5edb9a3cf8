// A product saved with its picture: the insert or rewrite of the product,
// the picture row moved to a changed model, and a newly chosen picture
// stored under the product's code and model, all in one transaction, so
// that a refused picture refuses the product's save and a picture never
// stays behind under a model the product no longer has.
#include "warehouse/products/product_save.h"

#include "warehouse/frame/database.h"

namespace products {

ProductSave::ProductSave() : records::RecordBase("Cls_ProductM") {}

std::int32_t ProductSave::Save(Cls_ProductM& product, bool adding, const std::string& storedSymbol,
                               const std::optional<parts::ItemPicture>& picture)
{
    return guarded("Save", [&]() -> std::int32_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if ((adding ? product.AddNew() : product.Update()) < 1) return records::kFailed;
        if (!adding && storedSymbol != product.symbol &&
            !execute("UPDATE t_item_image SET type = ? WHERE code = ? AND type = ?",
                     {product.symbol, product.Code, storedSymbol}))
            return records::kFailed;
        if (picture && parts::ItemPictures().StoreItemPictureName(product.Code, product.symbol, 0, *picture) != 1)
            return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

}  // namespace products

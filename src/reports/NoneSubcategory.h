#pragma once

#include "model/Category.h"

namespace purso {

// The subcategory that stands for "no subcategory" in the reports of one category. It is never
// stored: its identifier has the category's text and its name is "Common"/"noneSubcategory",
// and it is recognised again by exactly these two properties.
Subcategory noneSubcategory(const Category& category);

bool isNoneSubcategory(const Subcategory& subcategory, const Category& category);

}  // namespace purso

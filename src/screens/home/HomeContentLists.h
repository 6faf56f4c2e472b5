#pragma once

#include "models/Catalogue.h"

#include <QVariantList>
#include <QVariantMap>

#include <vector>

// The catalogue entries as the home view reads them.
QVariantList toolList(const std::vector<AITool>& tools);
QVariantList sectionList(const std::vector<StyleSection>& sections);
QVariantList slideList(const std::vector<SliderContent>& slides);
// "styleTitle", "image" and, when the entry has one, "sectionTitle".
QVariantMap slideMap(const SliderContent& slide);

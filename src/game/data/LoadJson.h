// LoadJson: reads the species catalogue. The game uses ResourcesLoadJson (the
// text resource "Json/Test"); the two file loaders are alternatives no flow uses.
#pragma once
#include <optional>

#include "engine/json/json.h"
#include "game/data/SpeiesData.h"

namespace pe {

class LoadJson {
  public:
    /// The catalogue tree from the resource "Json/Test"; nothing when its top
    /// level has no elements. A missing resource raises MissingReferenceError,
    /// invalid JSON the reader's parse error.
    static pe::JsonValue ResourcesLoadJson();
    /// One record from <data folder>/Resources/<speiesJsonUrl>; nothing when the
    /// setting is empty, the file is missing or empty.
    static std::optional<SpeiesData> LoadJsonFromFile();
    /// The catalogue tree from "jar:file://<data folder><speiesJsonUrl>";
    /// nothing when the setting is empty, the file cannot be read or has no elements.
    static pe::JsonValue LoadJsonFromListJson();
};

}  // namespace pe

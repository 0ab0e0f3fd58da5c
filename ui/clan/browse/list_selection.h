#pragma once
// The clan page's list picker: one key from a list of keyed labels (the search location, the
// clan's location). Its entries are built a frame after it opens, coloured by the key's kind;
// choosing one hands its key to the caller and closes the picker.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"

namespace Quarrystone::Drovn::Game {

class ListSelectionUI;

class ListSelectionEntryUI final : public Platform::Component {
public:
    // Keeps the key, shows the label and colours the background by the key's kind.
    void Initialize(std::string key, std::string_view label, ListSelectionUI& owner);
    void OnButtonPress();

    Platform::Ref<Platform::Text> selectionText;
    Platform::Ref<Platform::Image> background;
    Platform::Color genericColor{}, continentColor{}, countryColor{};
    Platform::Ref<ListSelectionUI> selectionUI;
    std::string selectionValue;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class ListSelectionUI final : public Platform::Component {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;   // key, label, in order
    using Callback = std::function<void(std::string_view)>;

    void Show(Entries entries, std::string_view headerLabelText, Callback callback);
    void OnSelection(std::string_view key);
    void Hide();

    Platform::Prefab entryTemplate;
    Platform::Ref<Platform::GameObject> entryContainer;
    Platform::Ref<Platform::Text> headerLabel;
    std::vector<Platform::Ref<ListSelectionEntryUI>> selectionEntries;
    Callback callback;
    bool loadListDelayed = false;
    Entries list;

protected:
    void OnFrame() override;
    void VisitRefs(Platform::RefVisitor& visit) override;
};

}  // namespace Quarrystone::Drovn::Game

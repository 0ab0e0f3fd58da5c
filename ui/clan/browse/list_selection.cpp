/*
 * Fills a picker with one row per keyed label in two stages: opening it stores the entries and
 * raises a flag, and the next frame update turns them into row objects. A row keeps its key and a
 * reference to its picker, so a press travels from the row to the picker and on to the stored
 * callback, after which the rows are destroyed and the picker hidden.
 */
#include "ui/clan/browse/list_selection.h"

#include "ui/toolkit/placed_copy.h"

namespace Quarrystone::Drovn::Game {

void ListSelectionEntryUI::Initialize(std::string key, std::string_view label, ListSelectionUI& owner) {
    selectionUI = owner;
    selectionValue = std::move(key);
    if (selectionText) selectionText->SetText(label);
    if (!background) return;
    // The key's prefix picks the colour: "Country_DE" gets countryColor and "_Any" gets
    // genericColor. A key with none of the three prefixes leaves the background as it was.
    const std::string_view k = selectionValue;
    if (k.starts_with("_")) background->color = genericColor;
    else if (k.starts_with("Continent_")) background->color = continentColor;
    else if (k.starts_with("Country_")) background->color = countryColor;
}

void ListSelectionEntryUI::OnButtonPress() {
    if (ListSelectionUI* owner = selectionUI.get()) owner->OnSelection(selectionValue);
}

void ListSelectionEntryUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(selectionText);
    visit(background);
    visit(selectionUI);
}

void ListSelectionUI::Show(Entries entries, std::string_view headerLabelText, Callback chosen) {
    if (headerLabel) headerLabel->SetText(headerLabelText);
    if (entryContainer) entryContainer->SetActive(false);
    object().SetActive(true);
    callback = std::move(chosen);
    list = std::move(entries);
    loadListDelayed = true;
}

void ListSelectionUI::OnFrame() {
    if (!loadListDelayed) return;
    // Lowered before building, so one Show makes its rows once.
    loadListDelayed = false;
    if (entryContainer && entryTemplate) {
        for (const auto& [key, label] : list) {
            Platform::GameObject& made = Toolkit::InstantiateUnder(engine(), entryTemplate, entryContainer->transform());
            made.transform().SetLocalScale(glm::vec3(1.0f));
            if (auto* entry = made.Find<ListSelectionEntryUI>()) {
                selectionEntries.emplace_back(*entry);
                entry->Initialize(key, label, *this);
            }
        }
        entryContainer->SetActive(true);
    }
    object().SetActive(true);
}

void ListSelectionUI::OnSelection(std::string_view key) {
    // The callback may show the picker again: it runs on a copy.
    const std::string chosen(key);
    if (Callback run = callback) run(chosen);
    Hide();
}

void ListSelectionUI::Hide() {
    // A reference may have gone empty by now, so it is tested before its object is destroyed.
    for (const auto& entry : selectionEntries)
        if (entry) engine().Destroy(entry->object());
    selectionEntries.clear();
    object().SetActive(false);
}

void ListSelectionUI::VisitRefs(Platform::RefVisitor& visit) {
    visit(entryContainer);
    visit(headerLabel);
    for (auto& entry : selectionEntries) visit(entry);
}

}  // namespace Quarrystone::Drovn::Game

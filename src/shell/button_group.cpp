/*
 * At start each listed button gets a click handler and the unselected look, then the first one is
 * highlighted. A click puts the whole row back to the unselected look before highlighting the
 * pressed button, so no record of the current selection is kept. The same three switches steer
 * both looks, so whatever one changes the other changes back.
 */
#include "shell/button_group.hpp"

#include "engine/ui/widgets.hpp"

namespace hailstone {

namespace {

constexpr Color kSelectedColor{0.0f, 1.0f, 1.0f, 1.0f};
constexpr float kNotSelectedTextAlpha = 0.8f;

void SetTextColor(GameObject& button, Color color) {
    if (auto* text = button.GetComponentInChildren<UiText>(true)) {
        text->color = color;
    }
}

} // namespace

void buttonGroup::OnStart() {
    for (const Ref<GameObject>& button : buttons) {
        if (!button) {
            continue;
        }
        if (auto* clickable = button->GetComponent<Button>()) {
            // The group outlives no button's handler: both belong to the same panel of the scene,
            // and the handle reads empty once the group is gone.
            clickable->AddClickHandler([group = RefTo<buttonGroup>(), button] {
                if (group) {
                    group->click(button);
                }
            });
        }
        notSelected(*button);
    }
    // With an empty handle in front, the row starts with nothing highlighted, even if later
    // buttons exist.
    if (!buttons.empty() && buttons.front()) {
        selected(*buttons.front());
    }
}

void buttonGroup::click(const Ref<GameObject>& button) {
    // The pressed button is reset too and highlighted again below; an empty handle leaves the row
    // without a highlight.
    for (const Ref<GameObject>& each : buttons) {
        if (each) {
            notSelected(*each);
        }
    }
    if (button) {
        selected(*button);
    }
}

void buttonGroup::selected(GameObject& button) {
    if (colorChange) {
        if (auto* image = button.GetComponent<UiImage>()) {
            image->color = kSelectedColor;
        }
    }
    if (sizeChange) {
        if (auto* rect = button.GetComponent<RectTransform>()) {
            rect->SetSize({bigWidth, bigHeight});
        }
    }
    if (textChange) {
        SetTextColor(button, Color::White());
    }
}

void buttonGroup::notSelected(GameObject& button) {
    if (colorChange) {
        if (auto* image = button.GetComponent<UiImage>()) {
            image->color = color1;
        }
    }
    if (sizeChange) {
        if (auto* rect = button.GetComponent<RectTransform>()) {
            rect->SetSize({smallWidth, smallHeight});
        }
    }
    if (textChange) {
        // White at 0.8 alpha, against full white when selected.
        SetTextColor(button, {1.0f, 1.0f, 1.0f, kNotSelectedTextAlpha});
    }
}

} // namespace hailstone

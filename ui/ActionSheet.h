#pragma once

// A sheet of buttons that rises from the bottom of the screen over a view,
// asking the owner to choose one. Buttons count from 0 in the order added;
// one may be marked destructive (drawn red). The owner's choice calls the
// delegate's answer and then closes the sheet; dismissWithClickedButtonIndex
// closes it without an answer. The delegate is held weakly.

#include "ui/ModalPanel.h"

#include <optional>

namespace ui {

// With the phone's numbering.
enum class ActionSheetStyle { Automatic = -1, Default = 0, BlackTranslucent = 2, BlackOpaque = 1 };

class ActionSheet : public ModalPanel {
public:
    // Buttons in the phone's order: the destructive one first, then the
    // others, then the cancel button.
    static std::shared_ptr<ActionSheet> create(std::string title,
        std::weak_ptr<ActionSheetDelegate> delegate = {},
        std::optional<std::string> cancelButtonTitle = std::nullopt,
        std::optional<std::string> destructiveButtonTitle = std::nullopt,
        std::vector<std::string> otherButtonTitles = {});

    ActionSheet();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate)
    {
        m_delegate = std::move(delegate);
    }
    ActionSheetStyle actionSheetStyle() const { return m_style; }
    void setActionSheetStyle(ActionSheetStyle style) { m_style = style; }
    // -1 when no button is destructive.
    int destructiveButtonIndex() const { return m_destructiveButtonIndex; }
    void setDestructiveButtonIndex(int index) { m_destructiveButtonIndex = index; }

    // Shows the sheet over the view (kept weakly).
    void showInView(View& view);
    std::shared_ptr<View> shownInView() const { return m_view.lock(); }

    void dumpProperties(nlohmann::ordered_json& entry) const override;

protected:
    void answer(int index) override;
    bool hasAnswerHandler() const override { return !m_delegate.expired(); }
    void layoutPanel() override;

private:
    std::string m_title;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    ActionSheetStyle m_style { ActionSheetStyle::Automatic };
    int m_destructiveButtonIndex { -1 };
    std::weak_ptr<View> m_view;
    std::shared_ptr<Label> m_titleLabel;
};

} // namespace ui

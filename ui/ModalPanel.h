#pragma once

// The base of alerts and action sheets: a panel of buttons, counted from 0 in
// the order they were added, that the application shows above every window
// (the last shown on top, and the only one that takes touches).
//
// The owner's choice of a button (clickButton, or a tap on its button) runs
// the panel's answer first and then closes the panel. Closing it with
// dismissWithClickedButtonIndex runs no answer at all, whatever the index.
// A shown panel is kept alive by the application until it closes.
//
// Shown, the panel takes the keyboard from the view below that had it; when the
// owner answers the last panel on screen and no answer handler takes the answer
// (a notice), that view gets the keyboard back, if it is still in a window on
// screen. A handler decides for itself where the keyboard goes.

#include "ui/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class ModalPanel : public View {
public:
    ~ModalPanel() override;

    // Adds a button at the end and answers its index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(m_buttonTitles.size()); }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    const std::vector<std::string>& buttonTitles() const { return m_buttonTitles; }
    // -1 when there is none.
    int cancelButtonIndex() const { return m_cancelButtonIndex; }
    void setCancelButtonIndex(int index) { m_cancelButtonIndex = index; }

    bool isVisible() const { return m_visible; }

    // The owner chose the button: the answer runs, then the panel closes. A
    // panel that is not shown, or an index without a button, does nothing.
    void clickButton(int index);
    // Closes the panel without running any answer.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The button views made when the panel was shown, in index order.
    const std::vector<std::shared_ptr<Button>>& buttonViews() const { return m_buttonViews; }

protected:
    ModalPanel();

    // Puts the panel on screen: lays it out and makes it the top panel.
    void present();
    // Runs the panel's answer to the chosen button.
    virtual void answer(int index) = 0;
    // True when an answer reaches someone (a delegate that is alive).
    virtual bool hasAnswerHandler() const { return false; }
    // Sets the panel's frame (screen coordinates) and places its subviews.
    virtual void layoutPanel() = 0;
    // The panel above this one closed, so this one is on top again.
    virtual void becameTopPanel() { }
    // Makes a button view for each title, with the action that chooses it.
    void makeButtonViews();

private:
    void close();
    void giveKeyboardBack();

    std::vector<std::string> m_buttonTitles;
    std::vector<std::shared_ptr<Button>> m_buttonViews;
    int m_cancelButtonIndex { -1 };
    bool m_visible { false };
    std::weak_ptr<View> m_keyboardBefore;
};

} // namespace ui

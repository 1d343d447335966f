#include "ui/PhotoGridView.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/TextAlignment.h"

namespace ui {

std::shared_ptr<PhotoGridView> PhotoGridView::create(gfx::Rect frame)
{
    return std::make_shared<PhotoGridView>(frame);
}

PhotoGridView::PhotoGridView(gfx::Rect frame)
    : View(frame)
{
    setBackgroundColor(gfx::Color::white());
}

void PhotoGridView::setPhotoPaths(const std::vector<std::string>& devicePaths)
{
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    m_paths.clear();
    for (const std::string& path : devicePaths) {
        auto image = Image::withContentsOfFile(path);
        if (!image)
            continue;
        const std::size_t index = m_paths.size();
        m_paths.push_back(path);
        auto cell = Button::create(ButtonType::Custom,
            { spacing + static_cast<double>(index % 4) * (cellSize + spacing),
                spacing + static_cast<double>(index / 4) * (cellSize + spacing), cellSize,
                cellSize });
        cell->setImage(image);
        cell->setAccessibilityLabel(path.substr(path.rfind('/') + 1));
        std::weak_ptr<PhotoGridView> weak
            = std::static_pointer_cast<PhotoGridView>(shared_from_this());
        cell->addAction(ControlEvent::TouchUpInside, [weak, path] {
            auto grid = weak.lock();
            if (grid && grid->m_pick)
                grid->m_pick(path);
        });
        addSubview(cell);
    }
    if (m_paths.empty()) {
        auto label = Label::create({ 0, 40, frame().width(), 30 }, emptyText);
        label->setTextAlignment(TextAlignment::Center);
        addSubview(label);
    }
}

} // namespace ui

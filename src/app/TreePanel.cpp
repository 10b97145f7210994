#include "app/TreePanel.h"

#include <algorithm>

namespace kca {

TreePanel::TreePanel(QWidget *parent) : QFrame(parent)
{
    // Never wider than preferred; narrower when the window has no more room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

void TreePanel::setPreferredWidth(int width)
{
    m_preferredWidth = std::max(0, width);
    updateGeometry();
}

QSize TreePanel::sizeHint() const
{
    return {m_preferredWidth, QFrame::sizeHint().height()};
}

QSize TreePanel::minimumSizeHint() const
{
    return {0, QFrame::minimumSizeHint().height()};
}

} // namespace kca

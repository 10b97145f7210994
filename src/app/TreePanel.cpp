#include "app/TreePanel.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace kca {

namespace {

// The design's font, 8 points at 96 dots per inch, is 13 pixels high.
constexpr double DesignFontHeight = 13.0;
constexpr int DesignedWidth = 185;
constexpr int LeastWidth = 100;

} // namespace

TreePanel::TreePanel(QWidget *parent) : QFrame(parent)
{
    // Never wider than preferred; narrower when the window has no more room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

double TreePanel::fontScale() const
{
    // Never below the design: its sizes are the least the program is laid out for.
    return std::max(1.0, fontMetrics().height() / DesignFontHeight);
}

int TreePanel::designedWidth() const
{
    return qRound(DesignedWidth * fontScale());
}

int TreePanel::leastWidth() const
{
    return qRound(LeastWidth * fontScale());
}

int TreePanel::preferredWidth() const
{
    return m_preferredWidth < 0 ? designedWidth() : m_preferredWidth;
}

void TreePanel::setPreferredWidth(int width)
{
    int widest = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        widest = std::max(widest, screen->availableGeometry().width());
    const bool usable = width >= leastWidth() && (widest == 0 || width <= widest);
    m_preferredWidth = usable ? width : designedWidth();
    updateGeometry();
}

QSize TreePanel::sizeHint() const
{
    return {preferredWidth(), QFrame::sizeHint().height()};
}

QSize TreePanel::minimumSizeHint() const
{
    return {leastWidth(), QFrame::minimumSizeHint().height()};
}

} // namespace kca

#pragma once
// What assistive technology (a screen reader on the accessibility bus) is told about the program's own controls,
// and how a value is tied to the label a sighted user reads beside it.
#include <QString>

class QLabel;
class QWidget;

namespace kca {

// Makes Qt describe the program's own controls (GlyphCheckBox, ImageButton, LinkLabel, ValueLabel, BarChart) with
// their own accessible interfaces. Each of those controls calls it when it is made; the first call does it.
void installAccessibleInterfaces();

// "File Name:" read as a name: without the colon, the access key's "&" and surrounding blanks.
QString accessibleCaption(const QString &caption);

// Names `value` by `label` as a sighted user reads it, and relates them (Qt's Label and Labelled relations).
// A caption without "&" gets no access key from this.
void labelValue(QLabel *label, QWidget *value);

// Draws the focus frame around a one-line label's text while the label has the focus; for labels a keyboard user
// can reach, from their paintEvent.
void drawFocusFrame(QLabel *label);

} // namespace kca

#pragma once
// A flat command button with its picture above its caption; the caption's "&" marks the access key (Alt+key).
#include <QIcon>
#include <QToolButton>

namespace kca {

class ImageButton : public QToolButton {
    Q_OBJECT
public:
    ImageButton(const QString &caption, const QString &hint, const QIcon &picture, QWidget *parent = nullptr);

    void setPicture(const QIcon &picture);
    QIcon picture() const { return m_picture; }
    // Shown while the button is disabled; without one the picture is greyed out by the style.
    void setDisabledPicture(const QIcon &picture);
    QIcon disabledPicture() const { return m_disabledPicture; }

    QSize sizeHint() const override;

private:
    void updateIcon();
    QIcon m_picture;
    QIcon m_disabledPicture;
};

} // namespace kca

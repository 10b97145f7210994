#pragma once
// A flat command button with its picture above its caption; the caption's "&" marks the access key (Alt+key).
#include <QIcon>
#include <QToolButton>

#include <optional>

namespace kca {

class ImageButton final : public QToolButton {
    Q_OBJECT
public:
    ImageButton(const QString &caption, const QString &hint, const QIcon &picture, QWidget *parent = nullptr);

    void setPicture(const QIcon &picture);
    QIcon picture() const { return m_picture; }
    // Shown while the button is disabled; without one the picture is greyed out by the style.
    void setDisabledPicture(const QIcon &picture);
    QIcon disabledPicture() const { return m_disabledPicture; }
    // For a button whose picture tells whether something holds (the file is marked, the site is the download
    // site): assistive technology reads it as a check box, checked while `on`. A click still only runs the
    // button's command; nothing is drawn differently.
    void setPictureState(bool on);
    std::optional<bool> pictureState() const { return m_pictureState; }

    QSize sizeHint() const override;

private:
    void updateIcon();
    QIcon m_picture;
    QIcon m_disabledPicture;
    std::optional<bool> m_pictureState;
};

} // namespace kca

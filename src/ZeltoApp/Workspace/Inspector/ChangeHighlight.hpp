#pragma once

#include <QWidget>

class QVariantAnimation;

namespace zelto {

// A frame around one control that the assistant has just changed: 2 pixels of padding on every
// side and, while on, a rounded tint of the highlight colour behind the control. The tint fades in
// and out; screen readers hear "Modifié par l’assistant" as the control's description while on.
class ChangeHighlight : public QWidget {
  Q_OBJECT

 public:
  static constexpr int padding = 2;
  static constexpr qreal cornerRadius = 6;
  static constexpr qreal onOpacity = 0.15;
  static constexpr int fadeMilliseconds = 400;

  // The frame takes the content.
  explicit ChangeHighlight(QWidget* content, QWidget* parent = nullptr);

  void setOn(bool on);
  bool isOn() const { return on_; }
  // The tint's opacity as drawn now.
  qreal tintOpacity() const { return opacity_; }
  QWidget* content() const { return content_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* content_;
  QVariantAnimation* fade_;
  bool on_ = false;
  qreal opacity_ = 0;
};

}  // namespace zelto

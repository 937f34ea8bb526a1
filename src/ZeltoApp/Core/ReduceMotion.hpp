#pragma once

#include <memory>
#include <optional>

#include <QObject>
#include <QString>

namespace zelto {

// Whether the user asked for less motion on screen. The desktop's setting is GNOME's
// "enable-animations" of "org.gnome.desktop.interface", read through GSettings and followed as it
// changes, where that schema is installed (motion is not reduced where it is not). The environment
// variable ZELTO_REDUCE_MOTION overrides it, for other desktops and for tests: "1" reduces motion,
// "0" does not. Main thread only.
class ReduceMotion : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* overrideVariable = "ZELTO_REDUCE_MOTION";
  static constexpr const char* schemaID = "org.gnome.desktop.interface";
  static constexpr const char* animationsKey = "enable-animations";

  // Where the desktop's settings are kept: the user's own (dconf), or a store of this process
  // alone that starts from the schema's defaults.
  enum class Store { desktop, memory };

  // The application's one reader of the user's setting, made on first use.
  static ReduceMotion& instance();

  explicit ReduceMotion(Store store = Store::desktop, QObject* parent = nullptr);
  ~ReduceMotion() override;

  // The override when the variable sets one, else the desktop's setting.
  bool isOn() const;
  // The desktop's setting alone: animations turned off. False without the schema.
  bool desktopReducesMotion() const { return desktopReduces_; }
  // Whether the schema is installed, so that the desktop's setting is read and followed.
  bool readsDesktop() const;
  // Writes the desktop's setting in the store, which reports it back as a change; nothing without
  // the schema.
  void setDesktopAnimations(bool enabled);

  // The override a value of the variable gives: "1" on, "0" off, anything else (or unset) none.
  static std::optional<bool> overrideFrom(const QString& value);

 signals:
  // The desktop's setting changed.
  void changed();

 private:
  struct Settings;
  void readDesktop();

  std::unique_ptr<Settings> settings_;
  bool desktopReduces_ = false;
};

}  // namespace zelto

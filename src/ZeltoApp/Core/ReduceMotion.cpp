#include "ZeltoApp/Core/ReduceMotion.hpp"

// GLib names a member "signals", which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

namespace zelto {

struct ReduceMotion::Settings {
  GSettings* settings = nullptr;
  gulong handler = 0;

  ~Settings() {
    if (!settings) return;
    g_signal_handler_disconnect(settings, handler);
    g_object_unref(settings);
  }
};

namespace reduceMotionDetail {

// The desktop interface schema with its animations key, or null where it is not installed.
GSettingsSchema* interfaceSchema() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return nullptr;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, ReduceMotion::schemaID, TRUE);
  if (schema && !g_settings_schema_has_key(schema, ReduceMotion::animationsKey)) {
    g_settings_schema_unref(schema);
    return nullptr;
  }
  return schema;
}

}  // namespace reduceMotionDetail

using namespace reduceMotionDetail;

ReduceMotion& ReduceMotion::instance() {
  static ReduceMotion reader;
  return reader;
}

ReduceMotion::ReduceMotion(Store store, QObject* parent) : QObject(parent), settings_(std::make_unique<Settings>()) {
  GSettingsSchema* schema = interfaceSchema();
  if (!schema) return;
  GSettingsBackend* backend = store == Store::memory ? g_memory_settings_backend_new() : nullptr;
  settings_->settings = g_settings_new_full(schema, backend, nullptr);
  g_settings_schema_unref(schema);
  if (backend) g_object_unref(backend);
  const auto onChanged = +[](GSettings*, gchar*, gpointer reader) { static_cast<ReduceMotion*>(reader)->readDesktop(); };
  const QByteArray detailed = QByteArray("changed::") + animationsKey;
  settings_->handler = g_signal_connect(settings_->settings, detailed.constData(), G_CALLBACK(onChanged), this);
  // GSettings reports changes only of keys read since it was made.
  readDesktop();
}

ReduceMotion::~ReduceMotion() = default;

bool ReduceMotion::readsDesktop() const { return settings_->settings != nullptr; }

std::optional<bool> ReduceMotion::overrideFrom(const QString& value) {
  if (value == QLatin1String("1")) return true;
  if (value == QLatin1String("0")) return false;
  return std::nullopt;
}

bool ReduceMotion::isOn() const {
  if (const std::optional<bool> forced = overrideFrom(qEnvironmentVariable(overrideVariable))) return *forced;
  return desktopReduces_;
}

void ReduceMotion::setDesktopAnimations(bool enabled) {
  if (!settings_->settings) return;
  // The new value comes back as any other change does, through the store's notification.
  g_settings_set_boolean(settings_->settings, animationsKey, enabled ? TRUE : FALSE);
}

void ReduceMotion::readDesktop() {
  const bool reduces = settings_->settings && !g_settings_get_boolean(settings_->settings, animationsKey);
  if (reduces == desktopReduces_) return;
  desktopReduces_ = reduces;
  emit changed();
}

}  // namespace zelto

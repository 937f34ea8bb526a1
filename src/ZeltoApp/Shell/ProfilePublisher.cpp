#include "ZeltoApp/Shell/ProfilePublisher.hpp"

#include "ZeltoApp/Core/SharedFolderPublishing.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"

namespace zelto {

ProfilePublisher::ProfilePublisher(PrintProfileStore& store, Publish publish, QObject* parent)
    : QObject(parent), store_(store), publish_(std::move(publish)) {
  if (!publish_) {
    publish_ = [](const PrintProfile& settings) { sharedFolderPublishProfile(settings, SharedFolder::group()); };
  }
}

void ProfilePublisher::start() {
  if (started_) return;
  started_ = true;
  connect(&store_, &PrintProfileStore::activeIDChanged, this, &ProfilePublisher::publishIfChanged);
  connect(&store_, &PrintProfileStore::profilesChanged, this, &ProfilePublisher::publishIfChanged);
  publishIfChanged();
}

void ProfilePublisher::publishIfChanged() {
  const PrintProfile& settings = store_.active().settings;
  if (published_ == settings) return;
  published_ = settings;
  publish_(settings);
}

}  // namespace zelto

#include <QByteArray>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/BoundedFileRead.hpp"
#include "ZeltoApp/Core/ConversationStorage.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheetMaking.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Profiles/ReceivedProfile.hpp"
#include "ZeltoExport/Documents/PrintProfileDocument.hpp"
#include "ZeltoImport/Images/InkImage.hpp"
#include "ZeltoImport/ImportLimits.hpp"
#include "ZeltoImport/ProfileImportError.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto {

namespace mainViewModelImportsDetail {

QString documentReason(const DocumentReadError& error) {
  switch (error.errorCase()) {
    case DocumentReadError::Case::newerVersion:
      return appText("Ce document vient d’une version plus récente de Zelto.");
    case DocumentReadError::Case::malformed:
      return appText("Ce document Zelto est incomplet ou abîmé.");
    case DocumentReadError::Case::foreign:
      break;
  }
  return appText("Ce fichier n’est pas un document Zelto.");
}

AppError readFailure(const FileReadError& error) { return AppError::unreadableDocument(readFailureText(error)); }

QByteArray byteArray(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QString fileTitle(const std::filesystem::path& path) { return QString::fromStdString(path.stem().string()); }

}  // namespace mainViewModelImportsDetail

QFuture<void> MainViewModel::importFile(const std::filesystem::path& path) {
  using namespace mainViewModelImportsDetail;
  const std::string extension = QString::fromStdString(path.extension().string()).mid(1).toLower().toStdString();
  if (extension == "zeltoprofile") {
    importProfile(path);
  } else if (extension == "svg") {
    importOutline(path, ProfileFormat::svg);
  } else if (extension == "dxf") {
    importOutline(path, ProfileFormat::dxf);
  } else if (InkImage::fileExtensions().contains(extension)) {
    importImage(path);
  } else {
    // Anything else may be a native document; a file larger than any document is not one.
    try {
      const BoundedFileContents contents = readBoundedFile(path, ZeltoFile::maximumSize);
      if (contents.isTooLarge) throw DocumentReadError::foreign();
      return openDocument(ZeltoDocument::read(contents.bytes));
    } catch (const DocumentReadError& error) {
      setError(AppError::unreadableDocument(documentReason(error)));
    } catch (const FileReadError& error) {
      setError(readFailure(error));
    }
  }
  return QtFuture::makeReadyFuture();
}

void MainViewModel::importProfile(const std::filesystem::path& path) {
  std::variant<PrintProfileDocument, AppError> received = readReceivedProfile(path);
  if (const AppError* failure = std::get_if<AppError>(&received)) return setError(*failure);
  const NamedPrintProfile added = profileStore_.importProfile(std::get<PrintProfileDocument>(received));
  setImportedProfileName(added.name);
  setError(std::nullopt);
}

void MainViewModel::importOutline(const std::filesystem::path& path, ProfileFormat format) {
  using namespace mainViewModelImportsDetail;
  try {
    const BoundedFileContents contents = readBoundedFile(path, ImportLimits::maximumFileSize);
    if (contents.isTooLarge) throw ProfileImportError::fileTooLarge(contents.size);
    std::shared_ptr<QObject> sheet = sheets_->makeOutlineImport(fileTitle(path), byteArray(contents.bytes), format);
    setOutlineImport(std::move(sheet));
    setError(std::nullopt);
  } catch (const ProfileImportError& error) {
    setError(AppError::unreadableDocument(QString::fromStdString(error.errorDescription())));
  } catch (const FileReadError& error) {
    setError(readFailure(error));
  }
}

void MainViewModel::importImage(const std::filesystem::path& path) {
  using namespace mainViewModelImportsDetail;
  try {
    const BoundedFileContents contents = readBoundedFile(path, InkImage::maximumFileSize);
    if (contents.isTooLarge) throw ProfileImportError::imageTooLarge(contents.size);
    std::shared_ptr<QObject> sheet = sheets_->makeImageOutline(fileTitle(path), byteArray(contents.bytes));
    setImageOutline(std::move(sheet));
    setError(std::nullopt);
  } catch (const ProfileImportError& error) {
    setError(AppError::unreadableDocument(QString::fromStdString(error.errorDescription())));
  } catch (const FileReadError& error) {
    setError(readFailure(error));
  }
}

QFuture<void> MainViewModel::openDocument(const ZeltoDocument& document) {
  std::vector<ChatMessage> messages;
  messages.reserve(document.messages.size());
  for (const ZeltoDocument::Message& message : document.messages) {
    messages.push_back(ChatMessage::make(
        message.role == ZeltoDocument::Message::Role::user ? ChatMessage::Role::user : ChatMessage::Role::assistant,
        message.text));
  }
  const ConversationState state = decodeConversationState(document.assistantState);
  if (const Recipe* recipe = std::get_if<Recipe>(&document.design)) {
    setProject(nullptr);
    setConversation(std::make_shared<ConversationViewModel>(std::move(messages), state));
    openRecipe(*recipe);
  } else {
    const auto& design = std::get<ZeltoDocument::TemplateDesign>(document.design);
    const std::optional<TemplateDescriptor> found = descriptor(design.id, document.image);
    if (!found) {
      setError(AppError::unreadableDocument(
          appText("Ce document utilise le gabarit « %1 », inconnu de cette version de Zelto.",
                  QString::fromStdString(design.id))));
      return QtFuture::makeReadyFuture();
    }
    setProject(nullptr);
    setConversation(std::make_shared<ConversationViewModel>(std::move(messages), state));
    openTemplate(*found, found->schema().values(design.parameters));
  }
  setError(std::nullopt);
  return save();
}

QFuture<void> MainViewModel::openImportedRecipe(const Recipe& recipe) {
  setOutlineImport(nullptr);
  setImageOutline(nullptr);
  setProject(nullptr);
  setConversation(freshConversation());
  openRecipe(recipe);
  setError(std::nullopt);
  return save();
}

QFuture<void> MainViewModel::openMeasuredDesign(const MeasuredDesign& design) {
  setProject(nullptr);
  setConversation(freshConversation());
  if (const ParameterValues* values = design.asGridfinity()) {
    openTemplate(*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")), *values);
    return QtFuture::makeReadyFuture();
  }
  openRecipe(*design.asRecipe());
  return save();
}

}  // namespace zelto

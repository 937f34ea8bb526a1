#include "ZeltoApp/Profiles/ReceivedProfile.hpp"

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/BoundedFileRead.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"

namespace zelto {

namespace receivedProfileDetail {

QString unreadableProfileReason(const DocumentReadError& error) {
  switch (error.errorCase()) {
    case DocumentReadError::Case::newerVersion:
      return appText("Ce profil vient d’une version plus récente de Zelto.");
    case DocumentReadError::Case::malformed:
      return appText("Ce profil d’impression est incomplet ou abîmé.");
    case DocumentReadError::Case::foreign:
      break;
  }
  return appText("Ce fichier n’est pas un profil d’impression Zelto.");
}

}  // namespace receivedProfileDetail

std::variant<PrintProfileDocument, AppError> readReceivedProfile(const std::filesystem::path& path) {
  try {
    const BoundedFileContents contents = readBoundedFile(path, ZeltoProfileFile::maximumSize);
    if (contents.isTooLarge) throw DocumentReadError::foreign();
    return PrintProfileDocument::read(contents.bytes);
  } catch (const DocumentReadError& error) {
    return AppError::unreadableDocument(receivedProfileDetail::unreadableProfileReason(error));
  } catch (const FileReadError& error) {
    return AppError::unreadableDocument(readFailureText(error));
  }
}

}  // namespace zelto

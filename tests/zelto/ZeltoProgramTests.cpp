// The zelto program as a user meets it: installed into a prefix of its own, started in an X
// server on a session bus with a keyring, driven from outside with the desktop's own tools.
// Waits have limits only so that a hang fails the test; speed is measured by the benchmarks.

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <nlohmann/json.hpp>

#include "ZeltoIntelligence/Support/MessageService.hpp"

namespace zelto::zeltoProgramTests {

// Instrumented programs start several times slower than released ones.
constexpr int hangLimitMilliseconds = 60000;

struct ToolRun {
  bool finished = false;
  int exitCode = -1;
  QString out;
  QString err;
};

ToolRun runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                int limit = hangLimitMilliseconds) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  ToolRun run;
  run.finished = process.waitForFinished(limit);
  if (!run.finished) {
    process.kill();
    process.waitForFinished();
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

bool waitFor(const std::function<bool()>& done, int limit = hangLimitMilliseconds) {
  QDeadlineTimer deadline(limit);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

// The prefix every test reads: the build's own `cmake --install`, made once for the program.
class ZeltoProgramTests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = new QTemporaryDir;
    ASSERT_TRUE(root->isValid());
    const ToolRun install = runTool(ZELTO_CMAKE, {"--install", ZELTO_BUILD_DIR, "--prefix", prefix()},
                                    QProcessEnvironment::systemEnvironment());
    installed = install.finished && install.exitCode == 0;
    installLog = install.out + install.err;
  }

  static void TearDownTestSuite() {
    delete root;
    root = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(installed) << installLog.toStdString(); }

  static QString prefix() { return root->filePath("prefix"); }
  static QString installedFile(const QString& path) { return prefix() + "/" + path; }

  static inline QTemporaryDir* root = nullptr;
  static inline bool installed = false;
  static inline QString installLog;
};

TEST_F(ZeltoProgramTests, TheInstallationIsWhatTheDesktopReads) {
  QStringList files{"bin/zelto",
                    "bin/zelto-mcp",
                    "share/applications/io.zelto.Zelto.desktop",
                    "share/mime/packages/io.zelto.Zelto.xml",
                    "share/icons/hicolor/scalable/apps/io.zelto.Zelto.svg",
                    "share/zelto/Livret/fr"};
  for (const QString& file : files) EXPECT_TRUE(QFileInfo::exists(installedFile(file))) << file.toStdString();
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const QString path = installedFile(QStringLiteral("share/icons/hicolor/%1x%1/apps/io.zelto.Zelto.png").arg(size));
    EXPECT_EQ(QImage(path).size(), QSize(size, size)) << path.toStdString();
  }
  // The install step brought the desktop's caches up to date.
  EXPECT_TRUE(QFileInfo::exists(installedFile("share/mime/mime.cache")));
  EXPECT_TRUE(QFileInfo::exists(installedFile("share/applications/mimeinfo.cache")));

  const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
  const ToolRun validate =
      runTool("desktop-file-validate", {installedFile("share/applications/io.zelto.Zelto.desktop")}, system);
  EXPECT_EQ(validate.exitCode, 0);
  EXPECT_EQ(validate.out + validate.err, QString());
  EXPECT_EQ(runTool("xmllint", {"--noout", installedFile("share/mime/packages/io.zelto.Zelto.xml")}, system).exitCode,
            0);

  // The desktop as a user's session sees it, with the prefix as the user's own data folder.
  QTemporaryDir session;
  ASSERT_TRUE(session.isValid());
  QProcessEnvironment desktop = system;
  desktop.insert("XDG_DATA_HOME", prefix() + "/share");
  desktop.insert("XDG_CONFIG_HOME", session.filePath("config"));
  desktop.insert("XDG_CURRENT_DESKTOP", "GNOME");
  const QString document = session.filePath("x.zelto");
  QFile written(document);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.write("{}");
  written.close();
  EXPECT_EQ(runTool("xdg-mime", {"query", "filetype", document}, desktop).out.trimmed(), "application/x-zelto");
  EXPECT_EQ(runTool("xdg-mime", {"default", "io.zelto.Zelto.desktop", "application/x-zelto"}, desktop).exitCode, 0);
  EXPECT_EQ(runTool("xdg-mime", {"query", "default", "application/x-zelto"}, desktop).out.trimmed(),
            "io.zelto.Zelto.desktop");

  // The installed tool server still answers its client.
  QProcess server;
  server.start(installedFile("bin/zelto-mcp"), {});
  server.write(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
               R"("capabilities":{},"clientInfo":{"name":"installation","version":"1"}}})"
               "\n");
  server.closeWriteChannel();
  ASSERT_TRUE(server.waitForFinished(hangLimitMilliseconds));
  EXPECT_EQ(server.exitCode(), 0);
  const QString answer = QString::fromUtf8(server.readAllStandardOutput());
  EXPECT_TRUE(answer.contains(R"("id":1)")) << answer.toStdString();
  EXPECT_TRUE(answer.contains("serverInfo")) << answer.toStdString();
}

// One user's session: a home folder of its own and the installed program.
class Session {
 public:
  Session() {
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("HOME", home_.path());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QT_QPA_PLATFORM"}) {
      environment_.remove(variable);
    }
    environment_.insert("LANG", "fr_FR.UTF-8");
  }

  ~Session() {
    if (application_.state() != QProcess::NotRunning) {
      application_.kill();
      application_.waitForFinished();
    }
  }

  const QProcessEnvironment& environment() const { return environment_; }
  QProcessEnvironment& environment() { return environment_; }
  QString home() const { return home_.path(); }

  void start(const QString& program) {
    application_.setProcessEnvironment(environment_);
    application_.setProcessChannelMode(QProcess::ForwardedChannels);
    application_.start(program, {});
  }
  QProcess& application() { return application_; }

  // The visible window named `name`, once there is one.
  std::optional<QString> findWindow(const QString& name) {
    const ToolRun search = runTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", name}, environment_);
    if (!search.finished || search.exitCode != 0) return std::nullopt;
    return search.out.split('\n', Qt::SkipEmptyParts).value(0);
  }
  // The names of the program's visible windows.
  QStringList visibleWindowNames() {
    QStringList names;
    const ToolRun search = runTool("xdotool", {"search", "--onlyvisible", "--class", "^zelto$"}, environment_);
    for (const QString& window : search.out.split('\n', Qt::SkipEmptyParts)) names.append(windowName(window));
    return names;
  }
  QString windowName(const QString& window) {
    return runTool("xdotool", {"getwindowname", window}, environment_).out.trimmed();
  }

  int projectCount() const {
    const QString path = home_.path() + "/.local/share/zelto/projects.sqlite";
    if (!QFileInfo::exists(path)) return 0;
    int count = -1;
    {
      QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "zeltoProgramTests");
      database.setDatabaseName(path);
      database.setConnectOptions("QSQLITE_OPEN_READONLY");
      if (database.open()) {
        QSqlQuery query("SELECT COUNT(*) FROM projects", database);
        if (query.next()) count = query.value(0).toInt();
      }
    }
    QSqlDatabase::removeDatabase("zeltoProgramTests");
    return count;
  }

 private:
  QTemporaryDir home_;
  QProcessEnvironment environment_;
  QProcess application_;
};

// The bytes of the first array of a reply that gdbus prints ("([byte 0x50, 0x4b, …], …)").
QByteArray firstByteArray(const QString& printed) {
  const qsizetype end = printed.indexOf(']');
  QByteArray bytes;
  static const QRegularExpression byte(QStringLiteral("0x([0-9a-f]{2})"));
  for (const QRegularExpressionMatch& match : byte.globalMatch(printed.left(end))) {
    bytes.append(char(match.captured(1).toInt(nullptr, 16)));
  }
  return bytes;
}

std::map<QString, QString> slicerInfo(const QString& text) {
  std::map<QString, QString> values;
  for (const QString& line : text.split('\n')) {
    const qsizetype equals = line.indexOf(" = ");
    if (equals > 0) values[line.left(equals).trimmed()] = line.mid(equals + 3).trimmed();
  }
  return values;
}

// Stores `secret` in the session's keyring where the application's secret store looks for it.
bool storeSecret(const QString& account, const QByteArray& secret, const QProcessEnvironment& environment) {
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.start("secret-tool", {"store", "--label=Zelto", "xdg:schema", "io.zelto.Zelto.Secret", "service",
                             "io.zelto.Zelto", "account", account});
  tool.write(secret);
  tool.closeWriteChannel();
  return tool.waitForFinished(hangLimitMilliseconds) && tool.exitStatus() == QProcess::NormalExit &&
         tool.exitCode() == 0;
}

// The lines "Name : value" of admesh's report, both columns of the facet table kept as one value.
std::map<QString, QString> admeshReport(const QString& text) {
  std::map<QString, QString> values;
  static const QRegularExpression field(QStringLiteral("([A-Z][A-Za-z0-9 ]*?)\\s+:\\s+([-0-9.]+(?:[ \\t]+[-0-9.]+)?)"));
  for (const QRegularExpressionMatch& match : field.globalMatch(text)) {
    values[match.captured(1).trimmed()] = match.captured(2).simplified();
  }
  return values;
}

TEST_F(ZeltoProgramTests, AUserOpensForwardsExportsQuitsAndFindsTheWindowAgain) {
  // The assistant's messages service, stood in for on this machine; the settings point the
  // remote engine at it before the program starts.
  std::ifstream recorded(ZELTO_PROGRAM_FIXTURES "/cube-reply.json");
  testing::MessageService service(nlohmann::json::parse(recorded));
  Session session;
  session.environment().insert("no_proxy", "127.0.0.1,localhost");
  session.environment().insert("NO_PROXY", "127.0.0.1,localhost");
  {
    QDir().mkpath(session.home() + "/.config/zelto");
    QFile settings(session.home() + "/.config/zelto/zelto.conf");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[General]\nassistantEngine=claude\nclaudeTestEndpoint=\"%1\"\n")
                       .arg(QString::fromStdString(service.url()))
                       .toUtf8());
  }
  const QString zelto = installedFile("bin/zelto");
  const QString bracketTitle = QString::fromUtf8("Équerre");

  // 1. The program starts with one empty window.
  session.start(zelto);
  const std::optional<QString> window = session.findWindow("Sans titre");
  ASSERT_TRUE(window.has_value());

  // 2. The window as a user sees it: the catalogue sidebar beside the start screen.
  const QString shot = QString::fromUtf8(ZELTO_PROGRAM_SCREENSHOT);
  QDir().mkpath(QFileInfo(shot).path());
  ASSERT_EQ(runTool("import", {"-window", *window, shot}, session.environment()).exitCode, 0);
  const QImage image(shot);
  EXPECT_GE(image.width(), 1000);
  EXPECT_GE(image.height(), 640);
  EXPECT_EQ(session.windowName(*window), "Sans titre");
  // Below the menu bar and the search field: the family list on the sidebar's background.
  std::map<QRgb, int> sidebarColours;
  int darkPixels = 0;
  for (int y = 80; y < image.height() - 80; ++y) {
    for (int x = 10; x < 230; ++x) {
      const QColor colour = image.pixelColor(x, y);
      ++sidebarColours[colour.rgb()];
      if (colour.lightness() < 100) ++darkPixels;
    }
  }
  const QRgb sidebarBackground =
      std::max_element(sidebarColours.begin(), sidebarColours.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  const QRgb detailBackground = image.pixel(image.width() - 20, image.height() - 20);
  EXPECT_NE(sidebarBackground, detailBackground);
  EXPECT_GT(darkPixels, 500) << "no text rows in the sidebar";

  // 3. A second launch hands the document to the first window and ends.
  const int projectsBefore = session.projectCount();
  const ToolRun second =
      runTool(zelto, {QStringLiteral(ZELTO_PROGRAM_FIXTURES "/bracket.zelto")}, session.environment());
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  // The window is the same one; its native window may be made anew once it holds the 3D view.
  EXPECT_TRUE(waitFor([&] {
    const QStringList names = session.visibleWindowNames();
    return names.size() == 1 && names.front().startsWith(bracketTitle);
  })) << session.visibleWindowNames().join(", ").toStdString();
  EXPECT_TRUE(waitFor([&] { return session.projectCount() == projectsBefore + 1; }))
      << session.projectCount() << " projects";

  // 4. Scripts export the part through the automation service; the slicer reads it.
  const ToolRun exported =
      runTool("gdbus",
              {"call", "--session", "--dest", "io.zelto.Zelto", "--object-path", "/io/zelto/Zelto/Automation",
               "--method", "io.zelto.Zelto.Automation.ExportLastObject", "threeMF"},
              session.environment());
  ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
  const QByteArray threeMF = firstByteArray(exported.out);
  ASSERT_TRUE(threeMF.startsWith("PK"));
  QTemporaryDir work;
  QFile file(work.filePath("bracket.3mf"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(threeMF);
  file.close();
  const ToolRun info = runTool("prusa-slicer", {"--info", file.fileName()}, session.environment());
  const std::map<QString, QString> values = slicerInfo(info.out);
  ASSERT_TRUE(values.contains("size_x")) << info.out.toStdString() << info.err.toStdString();
  EXPECT_EQ(values.at("manifold"), "yes");
  // The bracket is 20 mm wide with two 40 mm legs; the 3MF keeps millimetres.
  EXPECT_NEAR(values.at("size_x").toDouble(), 20, 1e-3);
  EXPECT_NEAR(values.at("size_y").toDouble(), 40, 1e-3);
  EXPECT_NEAR(values.at("size_z").toDouble(), 40, 1e-3);

  // 5. A sentence becomes a part through the remote engine, with the key from the keyring.
  const QByteArray key = "sk-ant-zelto-program-test";
  ASSERT_TRUE(storeSecret("claude-api-key", key, session.environment()));
  const int projectsBeforeCube = session.projectCount();
  const ToolRun generated = runTool(
      "gdbus",
      {"call", "--session", "--timeout", "60", "--dest", "io.zelto.Zelto", "--object-path",
       "/io/zelto/Zelto/Automation", "--method", "io.zelto.Zelto.Automation.GenerateObject", "un cube de 20 mm", "stl"},
      session.environment());
  ASSERT_EQ(generated.exitCode, 0) << generated.err.toStdString();
  EXPECT_TRUE(generated.out.contains(QString::fromUtf8("Pièce prête : "))) << generated.out.right(300).toStdString();
  const std::vector<nlohmann::json> requests = service.requests();
  ASSERT_EQ(requests.size(), 1u) << "one request fills the recognised template";
  EXPECT_EQ(requests[0]["path"], "/v1/messages");
  std::map<std::string, std::string> headers;
  for (const nlohmann::json& header : requests[0]["headers"]) {
    headers[QString::fromStdString(header[0].get<std::string>()).toLower().toStdString()] = header[1];
  }
  EXPECT_EQ(headers["x-api-key"], key.toStdString());
  EXPECT_NE(requests[0]["body"].get<std::string>().find("un cube de 20 mm"), std::string::npos);

  QFile cube(work.filePath("cube.stl"));
  ASSERT_TRUE(cube.open(QIODevice::WriteOnly));
  cube.write(firstByteArray(generated.out));
  cube.close();
  const ToolRun checked = runTool("admesh", {cube.fileName()}, session.environment());
  ASSERT_EQ(checked.exitCode, 0) << checked.err.toStdString();
  const std::map<QString, QString> report = admeshReport(checked.out);
  ASSERT_TRUE(report.contains("Volume")) << checked.out.toStdString();
  EXPECT_EQ(report.at("Number of parts"), "1");
  EXPECT_EQ(report.at("Total disconnected facets"), "0 0") << "open edges";
  for (const char* repair :
       {"Degenerate facets", "Edges fixed", "Facets removed", "Facets added", "Facets reversed", "Backwards edges"}) {
    EXPECT_EQ(report.at(repair), "0") << repair;
  }
  EXPECT_NEAR(report.at("Volume").toDouble(), 8000, 80);
  EXPECT_TRUE(waitFor([&] { return session.projectCount() == projectsBeforeCube + 1; }))
      << session.projectCount() << " projects";

  // 6. SIGTERM quits cleanly; the next launch brings the window back with its project.
  ::kill(static_cast<pid_t>(session.application().processId()), SIGTERM);
  ASSERT_TRUE(session.application().waitForFinished(hangLimitMilliseconds));
  EXPECT_EQ(session.application().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(session.application().exitCode(), 0);
  session.start(zelto);
  const std::optional<QString> restored = session.findWindow(bracketTitle);
  ASSERT_TRUE(restored.has_value());

  // Ctrl+Q quits with status 0. The key goes to the window in front, whose native window may be
  // made anew while the restored part's 3D view appears: it is sent again until the program ends.
  QDeadlineTimer deadline(hangLimitMilliseconds);
  while (session.application().state() != QProcess::NotRunning && !deadline.hasExpired()) {
    const ToolRun search =
        runTool("xdotool", {"search", "--onlyvisible", "--name", bracketTitle}, session.environment());
    const QString window = search.out.split('\n', Qt::SkipEmptyParts).value(0);
    if (!window.isEmpty()) {
      runTool("xdotool", {"windowfocus", "--sync", window, "key", "ctrl+q"}, session.environment());
    }
    session.application().waitForFinished(1000);
  }
  ASSERT_EQ(session.application().state(), QProcess::NotRunning);
  EXPECT_EQ(session.application().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(session.application().exitCode(), 0);
}

TEST_F(ZeltoProgramTests, HelpInALanguageWithoutBookletOpensTheSupportPageInTheBrowser) {
  Session session;
  session.environment().insert("LANG", "en_US.UTF-8");
  session.environment().insert("LC_ALL", "en_US.UTF-8");
  // The desktop's opener, replaced by one that writes down what it is given.
  QTemporaryDir tools;
  ASSERT_TRUE(tools.isValid());
  const QString received = tools.filePath("received.txt");
  QFile opener(tools.filePath("xdg-open"));
  ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
  opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '%1'\n").arg(received).toUtf8());
  opener.close();
  ASSERT_TRUE(opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner));
  session.environment().insert("PATH", tools.path() + ":" + session.environment().value("PATH"));

  session.start(installedFile("bin/zelto"));
  ASSERT_TRUE(session.findWindow("Sans titre").has_value());
  // F1, sent again until the opener is called, should the window be made anew meanwhile.
  QDeadlineTimer deadline(hangLimitMilliseconds);
  while (!QFileInfo::exists(received) && !deadline.hasExpired()) {
    const ToolRun search =
        runTool("xdotool", {"search", "--onlyvisible", "--name", "Sans titre"}, session.environment());
    const QString window = search.out.split('\n', Qt::SkipEmptyParts).value(0);
    if (!window.isEmpty()) runTool("xdotool", {"windowfocus", "--sync", window, "key", "F1"}, session.environment());
    QThread::msleep(200);
  }
  QFile file(received);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), "https://zelto.io/en/zelto/support.html");
}

}  // namespace zelto::zeltoProgramTests

#include "ZeltoApp/Shell/CommandRouter.hpp"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWidget>

#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"

namespace zelto::commandRouterTests {

using mainWindowFakes::Window;

ZeltoCommandContext contextOf(MainViewModel* model, bool inspectorShown = false) {
  ZeltoCommandContext context;
  context.viewModel = model;
  context.inspectorShown = inspectorShown;
  return context;
}

TEST(CommandRouterTests, TheFrontWindowsValuesAreTheOnesRead) {
  CommandRouter router(false);
  Window first({});
  Window second({});
  auto one = std::make_unique<QWidget>();
  QWidget two;
  MeasureSession session;
  QSignalSpy changes(&router, &CommandRouter::changed);

  router.publish(one.get(), contextOf(first.model.get()));
  router.publish(&two, contextOf(second.model.get(), true));
  router.publishMeasureSession(&two, &session);
  EXPECT_EQ(router.context(), nullptr);
  EXPECT_EQ(changes.count(), 0);

  router.setFrontWindow(one.get());
  ASSERT_NE(router.context(), nullptr);
  EXPECT_EQ(router.context()->viewModel, first.model.get());
  EXPECT_EQ(router.measureSession(), nullptr);
  router.setFrontWindow(&two);
  EXPECT_EQ(router.context()->viewModel, second.model.get());
  EXPECT_TRUE(router.context()->inspectorShown);
  EXPECT_EQ(router.measureSession(), &session);
  EXPECT_EQ(changes.count(), 2);

  // A window in front publishing again is a change; one behind is not.
  router.publish(&two, contextOf(second.model.get()));
  router.publish(one.get(), contextOf(first.model.get()));
  EXPECT_EQ(changes.count(), 3);
  EXPECT_FALSE(router.context()->inspectorShown);

  // A destroyed window is forgotten.
  router.setFrontWindow(one.get());
  one.reset();
  EXPECT_EQ(router.context(), nullptr);
  EXPECT_EQ(router.frontWindow(), nullptr);
}

TEST(CommandRouterTests, AWindowWithoutViewModelOrWithoutAContextGivesNothing) {
  CommandRouter router(false);
  QWidget window;
  MeasureSession session;
  router.publishMeasureSession(&window, &session);
  router.setFrontWindow(&window);
  EXPECT_EQ(router.context(), nullptr);
  EXPECT_EQ(router.measureSession(), nullptr);
  EXPECT_EQ(router.workspace(), nullptr);

  auto model = std::make_unique<Window>(std::vector<TemplateDescriptor>{});
  router.publish(&window, contextOf(model->model.get()));
  EXPECT_NE(router.context(), nullptr);
  model.reset();
  EXPECT_EQ(router.context(), nullptr);
  EXPECT_EQ(router.measureSession(), nullptr);
}

}  // namespace zelto::commandRouterTests

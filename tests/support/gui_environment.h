#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

// A QGuiApplication for the whole GoogleTest program, for code that draws with fonts. Include
// this header in one source file of the program; the tests run it on the offscreen platform.
class GuiEnvironment : public testing::Environment {
  public:
    void SetUp() override { app_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

  private:
    int argc_ = 1;
    char name_[16] = "tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

inline testing::Environment* const kGuiEnvironment =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Headers every test program includes: parsed once per test folder (precompiled), not once per
// program.
#pragma once
#include <QtTest>
#include <QtWidgets>
#include <QtSql>
#include <memory>
#include <optional>

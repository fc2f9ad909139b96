// Headers every test program includes: parsed once for all test programs (precompiled), not once
// per source.
#pragma once
#include <QtTest>
#include <QtWidgets>
#include <QtSql>
#include <memory>
#include <optional>

// The start-up's real numbers as the host works them out (INTRO.COM's routines take the same
// steps; the wave table that both builds compute shows that they agree).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "vga/vga.h"

namespace {

using vga::StartupReal;

double ToDouble(StartupReal real) {
  return (real.sign == vga::Negative ? -1 : 1) *
         std::ldexp(double(real.mantissa), real.exponent - 31);
}

// The nearest real to `value`, at run time.
StartupReal ToReal(double value) {
  StartupReal real{0, 0, value < 0 ? vga::Negative : vga::Positive};
  if (value == 0) return real;
  int exponent;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 .. 1
  const auto mantissa = uint64_t(std::llround(std::ldexp(fraction, 32)));
  real.mantissa = mantissa >> 32 != 0 ? 0x80000000u : uint32_t(mantissa);
  real.exponent = int8_t(exponent - 1 + int(mantissa >> 32));
  return real;
}

TEST(StartupRealTest, IntegersAndConstantsAreExactOrRoundedToNearest) {
  for (const int value : {0, 1, -1, 3, 200, -200, 32767, -32768}) {
    const StartupReal real = vga::ToStartupReal(int16_t(value));
    EXPECT_EQ(ToDouble(real), value);
    EXPECT_TRUE(real.mantissa == 0 || real.mantissa >> 31 == 1) << value << ": normalised";
  }
  constexpr StartupReal step = vga::StartupConstant(3.14159265358979323846 / 100);
  EXPECT_EQ(step.mantissa, 0x80ADFC91u);
  EXPECT_EQ(step.exponent, -5);
  EXPECT_NEAR(ToDouble(step), 0.0314159265358979, 1e-11);
  EXPECT_EQ(ToDouble(vga::StartupConstant(-80)), -80);
}

TEST(StartupRealTest, ProductsKeepTheirSignAndThirtyTwoBits) {
  const struct {
    double a, b;
  } cases[] = {{-3, 0.5}, {0.1, -0.1}, {-7, -11}, {0, 5}, {80, 0.0314159265}, {1e-3, 1e3}};
  for (const auto& c : cases) {
    const double product = ToDouble(ToReal(c.a) * ToReal(c.b));
    EXPECT_NEAR(product, c.a * c.b, std::fabs(c.a * c.b) * 1e-9) << c.a << " x " << c.b;
    EXPECT_EQ(std::signbit(product) && product != 0, (c.a * c.b) < 0) << c.a << " x " << c.b;
  }
}

// Within 1e-8, or within what the angle's own 32 bits hold where that is more.
double SineTolerance(double angle) {
  return std::max(1e-8, std::fabs(angle) * 1e-9);
}

TEST(StartupRealTest, SineIsWithinItsPrecisionInEveryQuarterOfTheTurn) {
  for (int i = -200000; i <= 200000; ++i) {
    const double angle = ToDouble(ToReal(i * 16.0 / 200000));
    ASSERT_NEAR(ToDouble(vga::Sine(ToReal(angle))), std::sin(angle), SineTolerance(angle)) << angle;
  }
  for (const double angle : {1e-7, -3e-6, 100.0, -1000.5, 123456.0, 1.6e7}) {
    const double exact = ToDouble(ToReal(angle));
    EXPECT_NEAR(ToDouble(vga::Sine(ToReal(exact))), std::sin(exact), SineTolerance(exact)) << angle;
  }
  EXPECT_EQ(ToDouble(vga::Sine(ToReal(0))), 0);
}

TEST(StartupRealTest, RoundsToTheNearestIntegerHalvesAwayFromZero) {
  const struct {
    double value;
    int32_t nearest;
  } cases[] = {{2.5, 3},       {-2.5, -3},
               {2.4999, 2},    {0.5, 1},
               {-0.5, -1},     {0.49, 0},
               {-0.49, 0},     {1e-7, 0},
               {0, 0},         {79.645, 80},
               {-79.645, -80}, {2.513, 3},
               {-2.513, -3},   {1073741823.0, 1073741823}};
  for (const auto& c : cases) EXPECT_EQ(vga::RoundToNearest(ToReal(c.value)), c.nearest) << c.value;
}

}  // namespace

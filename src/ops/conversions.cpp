// Polar and rectangular coordinates in X and Y, and radians and degrees in X.
#include "ops/conversions.h"

#include <cmath>

#include "ops/angle_formulas.h"
#include "ops/complex_math.h"
#include "ops/trigonometry.h"

namespace velmor {

namespace {

// Y is not stored back from the working copy, so both results also go straight onto the stack.
void store_x_and_y(Operation& op, const Complex& x, const Complex& y) {
  op.x = x;
  op.y = y;
  op.stacks.entry(0) = x;
  op.stacks.entry(1) = y;
  op.changed(RepaintStackWindow);
}

Complex sum(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }

}  // namespace

// x = r cos(theta), y = r sin(theta), in every quadrant.
void polar_to_rectangular(Operation& op) {
  const Complex r = op.x;
  const Complex theta = scale_argument(op.settings.deg_mode, op.y);
  const Complex y = complex_multiply(r, circular_sine(theta));
  const Complex x = complex_multiply(r, circular_cosine(theta));
  store_x_and_y(op, x, y);
}

// The angle of the point (x, y), as a drawing shows it: atan2 for a real point, x = 0
// included; for a complex one -i Log((x + iy) / r), the arc tangent of y / x turned into the
// half plane of x, so that r cos(theta) gives back x and r sin(theta) gives back y.
void rectangular_to_polar(Operation& op) {
  const Complex x = op.x;
  const Complex y = op.y;
  const Complex r = complex_sqrt(sum(complex_square(x), complex_square(y)));
  Complex radians{std::atan2(y.re, x.re), 0.0};
  if (x.im != 0.0 || y.im != 0.0) {
    const Complex log = complex_log(complex_divide({x.re - y.im, x.im + y.re}, r));
    radians = {log.im, -log.re};
  }
  const Complex theta = scale_result(op.settings.deg_mode, radians);
  store_x_and_y(op, r, theta);
}

void radians_to_degrees(Operation& op) {
  op.x = {op.x.re * RadiansToDegrees, op.x.im * RadiansToDegrees};
}

void degrees_to_radians(Operation& op) {
  op.x = {op.x.re * DegreesToRadians, op.x.im * DegreesToRadians};
}

}  // namespace velmor

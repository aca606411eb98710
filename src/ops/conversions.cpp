// Polar and rectangular coordinates in X and Y, and radians and degrees in X.
#include "ops/conversions.h"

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
Complex difference(const Complex& a, const Complex& b) { return {a.re - b.re, a.im - b.im}; }

}  // namespace

// x comes from sqrt(r^2 - y^2), not from a cosine, so it is never negative.
void polar_to_rectangular(Operation& op) {
  const Complex r = op.x;
  const Complex theta = scale_argument(op.settings.deg_mode, op.y);
  const Complex y = complex_multiply(r, circular_sine(theta));
  const Complex x = complex_sqrt(difference(complex_square(r), complex_square(y)));
  store_x_and_y(op, x, y);
}

// The angle is arctan(y / x): a point left of the y axis gets the angle of its opposite point.
void rectangular_to_polar(Operation& op) {
  const Complex x = op.x;
  const Complex y = op.y;
  const Complex radians = complex_arc_tangent(complex_divide(y, x));
  const Complex theta = scale_result(op.settings.deg_mode, radians);
  const Complex r = complex_sqrt(sum(complex_square(x), complex_square(y)));
  store_x_and_y(op, r, theta);
}

void radians_to_degrees(Operation& op) {
  op.x = {op.x.re * RadiansToDegrees, op.x.im * RadiansToDegrees};
}

void degrees_to_radians(Operation& op) {
  op.x = {op.x.re * DegreesToRadians, op.x.im * DegreesToRadians};
}

}  // namespace velmor

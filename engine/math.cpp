/*
 * Single-precision vector, matrix, quaternion and plane operations in the row-vector convention: a
 * point is multiplied as v × M, so translation sits in the last row and matrixMultiply(a, b) gives
 * a transform that applies a before b. The builders return matrices that callers chain through
 * matrixMultiply and apply with vec3TransformCoord or vec3TransformNormal. No function keeps state
 * between calls or writes anything but its result and the out-parameters it is given.
 */
#include "engine/math.h"

#include <cmath>

Vector3 vec3Add(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector3 vec3Subtract(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 vec3Scale(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

float vec3Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 vec3Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float vec3Length(const Vector3& v) { return std::sqrt(vec3Dot(v, v)); }

Vector3 vec3Normalize(const Vector3& v) {
    float length = vec3Length(v);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    return {v.x / length, v.y / length, v.z / length};
}

Vector3 vec3Lerp(const Vector3& a, const Vector3& b, float t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// Element i·4 + j is row i, column j, so each output coordinate is the dot of (x, y, z, 1) with
// one column. A translation by (5, 0, 0) takes (1, 2, 3) to x = 6 with w = 1, so the divide leaves
// (6, 2, 3).
Vector3 vec3TransformCoord(const Vector3& v, const Matrix4& m) {
    const float* e = m.m;
    float x = v.x * e[0] + v.y * e[4] + v.z * e[8] + e[12];
    float y = v.x * e[1] + v.y * e[5] + v.z * e[9] + e[13];
    float z = v.x * e[2] + v.y * e[6] + v.z * e[10] + e[14];
    float w = v.x * e[3] + v.y * e[7] + v.z * e[11] + e[15];
    return {x / w, y / w, z / w};
}

Vector3 vec3TransformNormal(const Vector3& v, const Matrix4& m) {
    const float* e = m.m;
    return {v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
            v.x * e[2] + v.y * e[6] + v.z * e[10]};
}

// The game's commonest call: each element of a and b is read once and every
// index is a constant, so the sanitizer builds (which check each indexed read
// and each index's arithmetic) spend little on it. Each element is the sum
// a[row][0] b[0][col] + ... + a[row][3] b[3][col] in that order.
Matrix4 matrixMultiply(const Matrix4& a, const Matrix4& b) {
    const float* e = b.m;
    const float b00 = e[0], b01 = e[1], b02 = e[2], b03 = e[3];
    const float b10 = e[4], b11 = e[5], b12 = e[6], b13 = e[7];
    const float b20 = e[8], b21 = e[9], b22 = e[10], b23 = e[11];
    const float b30 = e[12], b31 = e[13], b32 = e[14], b33 = e[15];
    const float* f = a.m;
    Matrix4 r;
    float* o = r.m;
    for (int row = 0; row < 4; ++row, f += 4, o += 4) {
        const float a0 = f[0], a1 = f[1], a2 = f[2], a3 = f[3];
        o[0] = a0 * b00 + a1 * b10 + a2 * b20 + a3 * b30;
        o[1] = a0 * b01 + a1 * b11 + a2 * b21 + a3 * b31;
        o[2] = a0 * b02 + a1 * b12 + a2 * b22 + a3 * b32;
        o[3] = a0 * b03 + a1 * b13 + a2 * b23 + a3 * b33;
    }
    return r;
}

Matrix4 matrixTranspose(const Matrix4& m) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[col * 4 + row] = m.m[row * 4 + col];
    return r;
}

// Cofactors through the 2 × 2 minors of the top two and the bottom two rows.
bool matrixInverse(const Matrix4& m, Matrix4* out, float* determinant) {
    const float* e = m.m;
    // s0..s5 are the 2 × 2 minors of rows 0 and 1 (s0 on columns 0 and 1, s5 on columns 2 and 3),
    // and c0..c5 those of rows 2 and 3, so s_i pairs with c_(5−i) below. For the identity only s0
    // and c5 are nonzero, both 1, so det = 1.
    float s0 = e[0] * e[5] - e[4] * e[1];
    float s1 = e[0] * e[6] - e[4] * e[2];
    float s2 = e[0] * e[7] - e[4] * e[3];
    float s3 = e[1] * e[6] - e[5] * e[2];
    float s4 = e[1] * e[7] - e[5] * e[3];
    float s5 = e[2] * e[7] - e[6] * e[3];
    float c5 = e[10] * e[15] - e[14] * e[11];
    float c4 = e[9] * e[15] - e[13] * e[11];
    float c3 = e[9] * e[14] - e[13] * e[10];
    float c2 = e[8] * e[15] - e[12] * e[11];
    float c1 = e[8] * e[14] - e[12] * e[10];
    float c0 = e[8] * e[13] - e[12] * e[9];
    float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (determinant) *determinant = det;
    // Only an exact zero counts as singular; a nearly singular matrix is still inverted and may
    // give very large elements.
    if (det == 0.0f) return false;
    float k = 1.0f / det;
    Matrix4 r;
    // Each element is a cofactor of the transposed matrix (the adjugate) times 1 / det; r.m[0] is
    // the 3 × 3 determinant of rows 1–3 and columns 1–3, expanded along row 1 with c5, c4 and c3.
    r.m[0] = (e[5] * c5 - e[6] * c4 + e[7] * c3) * k;
    r.m[1] = (-e[1] * c5 + e[2] * c4 - e[3] * c3) * k;
    r.m[2] = (e[13] * s5 - e[14] * s4 + e[15] * s3) * k;
    r.m[3] = (-e[9] * s5 + e[10] * s4 - e[11] * s3) * k;
    r.m[4] = (-e[4] * c5 + e[6] * c2 - e[7] * c1) * k;
    r.m[5] = (e[0] * c5 - e[2] * c2 + e[3] * c1) * k;
    r.m[6] = (-e[12] * s5 + e[14] * s2 - e[15] * s1) * k;
    r.m[7] = (e[8] * s5 - e[10] * s2 + e[11] * s1) * k;
    r.m[8] = (e[4] * c4 - e[5] * c2 + e[7] * c0) * k;
    r.m[9] = (-e[0] * c4 + e[1] * c2 - e[3] * c0) * k;
    r.m[10] = (e[12] * s4 - e[13] * s2 + e[15] * s0) * k;
    r.m[11] = (-e[8] * s4 + e[9] * s2 - e[11] * s0) * k;
    r.m[12] = (-e[4] * c3 + e[5] * c1 - e[6] * c0) * k;
    r.m[13] = (e[0] * c3 - e[1] * c1 + e[2] * c0) * k;
    r.m[14] = (-e[12] * s3 + e[13] * s1 - e[14] * s0) * k;
    r.m[15] = (e[8] * s3 - e[9] * s1 + e[10] * s0) * k;
    *out = r;
    return true;
}

Matrix4 matrixTranslation(float x, float y, float z) {
    Matrix4 r = matrixIdentity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Matrix4 matrixScaling(float x, float y, float z) {
    Matrix4 r = matrixIdentity();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// Each row is the image of a unit axis: at angle π/2, row 1 = (0, cos, sin) = (0, 0, 1), so (0, 1,
// 0) goes to (0, 0, 1).
Matrix4 matrixRotationX(float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix4 r = matrixIdentity();
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 matrixRotationY(float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix4 r = matrixIdentity();
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Matrix4 matrixRotationZ(float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    Matrix4 r = matrixIdentity();
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

Matrix4 matrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
    return matrixMultiply(matrixMultiply(matrixRotationZ(roll), matrixRotationX(pitch)), matrixRotationY(yaw));
}

// The diagonal's 1 − 2(…) form equals a rotation only for a unit quaternion. For q = (0, 0,
// 0.7071, 0.7071), a quarter turn about z, zz = wz = 0.5, so m[0] = 0 and m[1] = 1, taking x to y
// as matrixRotationZ(π/2) does.
Matrix4 matrixRotationQuaternion(const Quaternion& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4 r = matrixIdentity();
    r.m[0] = 1.0f - 2.0f * (yy + zz);
    r.m[1] = 2.0f * (xy + wz);
    r.m[2] = 2.0f * (xz - wy);
    r.m[4] = 2.0f * (xy - wz);
    r.m[5] = 1.0f - 2.0f * (xx + zz);
    r.m[6] = 2.0f * (yz + wx);
    r.m[8] = 2.0f * (xz + wy);
    r.m[9] = 2.0f * (yz - wx);
    r.m[10] = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4 matrixLookAtRH(const Vector3& eye, const Vector3& target, const Vector3& up) {
    Vector3 back = vec3Normalize(vec3Subtract(eye, target));   // view +z points away from the target
    // right becomes the zero vector when up is parallel to the line of sight, since the cross
    // product vanishes and vec3Normalize keeps zero.
    Vector3 right = vec3Normalize(vec3Cross(up, back));
    Vector3 upward = vec3Cross(back, right);
    // The axes are the columns, so the upper 3 × 3 is the transpose, and thus the inverse, of the
    // camera's rotation; the last row's negated dots move eye to the origin.
    return Matrix4{{right.x, upward.x, back.x, 0.0f,
                    right.y, upward.y, back.y, 0.0f,
                    right.z, upward.z, back.z, 0.0f,
                    -vec3Dot(right, eye), -vec3Dot(upward, eye), -vec3Dot(back, eye), 1.0f}};
}

Matrix4 matrixPerspectiveFovRH(float fovY, float aspect, float zn, float zf) {
    // yScale is cot(fovY / 2): a quarter-turn field of view gives 1, and with aspect 4/3, xScale
    // is 0.75.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    // With zn = 1 and zf = 100 both depth terms are 100 / −99 ≈ −1.0101, so z = −1 gives 1.0101 −
    // 1.0101 = 0, while column 3's −1 makes w = −z.
    return Matrix4{{xScale, 0.0f, 0.0f, 0.0f,
                    0.0f, yScale, 0.0f, 0.0f,
                    0.0f, 0.0f, zf / (zn - zf), -1.0f,
                    0.0f, 0.0f, zn * zf / (zn - zf), 0.0f}};
}

// With the plane P normalised and k = P · L, v maps to k·v - (P · v)·L, which
// lies on the plane: P · (k·v - (P · v)·L) = k (P · v) - (P · v) k = 0.
Matrix4 matrixShadow(const Vector4& light, const Plane& plane) {
    Plane p = planeNormalize(plane);
    // k includes d·w, so one formula serves a directional light (w = 0) and a point light (w = 1).
    float k = p.a * light.x + p.b * light.y + p.c * light.z + p.d * light.w;
    const float pv[4] = {p.a, p.b, p.c, p.d};
    const float lv[4] = {light.x, light.y, light.z, light.w};
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r.m[row * 4 + col] = (row == col ? k : 0.0f) - pv[row] * lv[col];
    return r;
}

Quaternion quaternionRotationAxis(const Vector3& axis, float angle) {
    Vector3 n = vec3Normalize(axis);
    float s = std::sin(angle / 2.0f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
}

Quaternion quaternionNormalize(const Quaternion& q) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion quaternionSlerp(const Quaternion& a, const Quaternion& b, float t) {
    float cosAngle = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation: turn b round to take the shorter arc.
    float sign = 1.0f;
    if (cosAngle < 0.0f) {
        cosAngle = -cosAngle;
        sign = -1.0f;
    }
    float wa, wb;
    if (1.0f - cosAngle > 0.001f) {
        float angle = std::acos(cosAngle);
        float sinAngle = std::sin(angle);
        // For inputs 90° apart (cosAngle 0) and t = 0.5, angle = π/2, sinAngle = 1 and both
        // weights are sin(π/4) ≈ 0.7071.
        wa = std::sin((1.0f - t) * angle) / sinAngle;
        wb = sign * std::sin(t * angle) / sinAngle;
    } else {
        // Nearly equal: the arc is a straight line to float precision.
        wa = 1.0f - t;
        wb = sign * t;
    }
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

Plane planeFromPointNormal(const Vector3& point, const Vector3& normal) {
    return {normal.x, normal.y, normal.z, -vec3Dot(point, normal)};
}

Plane planeNormalize(const Plane& p) {
    float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    // d is divided along with the normal so the plane keeps the same points, and a·x + b·y + c·z +
    // d becomes the signed distance from it.
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

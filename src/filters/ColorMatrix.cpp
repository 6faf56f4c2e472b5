/*
 * Builds and composes the affine colour maps of ColorMatrix: a uniform scale, an identity test
 * against a default-built matrix, and composition.
 */
#include "ColorMatrix.h"

ColorMatrix ColorMatrix::scale(float factor)
{
    ColorMatrix matrix;
    for (int i = 0; i < 3; ++i)
        matrix.linear[i][i] = factor;
    return matrix;
}

bool ColorMatrix::isIdentity() const
{
    const ColorMatrix identity;
    return linear == identity.linear && offset == identity.offset;
}

ColorMatrix ColorMatrix::after(const ColorMatrix& first) const
{
    ColorMatrix product;
    for (int row = 0; row < 3; ++row) {
        product.offset[row] = offset[row];
        for (int column = 0; column < 3; ++column) {
            float sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += linear[row][k] * first.linear[k][column];
            product.linear[row][column] = sum;
            // The product's offset is this offset plus this linear part applied to first's offset;
            // for example, scale(2) after an offset of 0.1 gives an offset of 0.2.
            product.offset[row] += linear[row][column] * first.offset[column];
        }
    }
    return product;
}

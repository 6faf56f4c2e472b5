#pragma once

#include <QImage>
#include <QSize>

#include <vector>

// Reduces 32-bit pixels as stored (RGB32 or premultiplied ARGB32, see halvesAsStored()) to a
// smaller size one output row at a time: each output byte is the mean of the input area the
// output pixel covers, every input pixel weighted by how much of it lies inside, rounded half up.
// Any row can be made without the others, so an encoder can reduce its strips as it takes them
// and the reduced picture never exists whole.
class PixelReduction
{
public:
    // `to` no larger than `from` either way, neither empty.
    PixelReduction(QSize from, QSize to);

    QSize to() const { return m_to; }
    // Writes row `y` of the reduced picture of `image` (of the size reduced from) into `out`.
    void reduceRow(const QImage& image, int y, quint32* out);

    // The input pixels one output pixel covers along an axis, with their weights.
    struct Taps {
        int first;
        int count;
        std::size_t weightsAt;
    };

private:
    // The weighted sums of output row y's input rows, in m_columnSums.
    void sumColumns(const QImage& image, int y);

    QSize m_to;
    std::vector<Taps> m_columns;
    std::vector<Taps> m_rows;
    std::vector<quint32> m_weights;
    // The weighted sums of one output row's input rows, four bytes per input column.
    std::vector<quint32> m_columnSums;
};

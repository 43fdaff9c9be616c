#pragma once

#include <cstddef>
#include <vector>

namespace nimbrel::bench {

// The measurements of one figure (times, costs), summarised as the benchmarks print them.
class Figures
{
public:
    void add(double value) { m_values.push_back(value); }
    bool empty() const { return m_values.empty(); }
    std::size_t size() const { return m_values.size(); }
    // In the order taken.
    const std::vector<double> &values() const { return m_values; }

    // The value below which `share` (0 to 1) of them lie; 0 when there is none.
    double at(double share) const;
    double median() const { return at(0.5); }
    double max() const { return at(1.0); }

    // One line: "  <label> median .., p95 .., p99 .., max .. <unit> (<count>)".
    void print(const char *label, const char *unit = "ms") const;

private:
    std::vector<double> m_values;
};

} // namespace nimbrel::bench

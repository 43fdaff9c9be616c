#pragma once

// The binding of "/parameters": the parameter list's controller, made when the page first
// asks for it and released when the page closes.
class ParametersBinding
{
public:
    ParametersBinding() = delete;

    static void dependencies();
};

// CGI program: answers every request with a small HTML page.
// Build it with: g++ -O2 -o untitled.cgi untitled.cpp
#include <iostream>

int main()
{
    std::cout << "Content-Type: text/html\r\n\r\n";
    std::cout << "<html><body><p>Hello from C++.</p></body></html>\n";
    return 0;
}

#include <cstdio>

int main(int, char **)
{
    std::fputs("Kullanım: tefra_ders --deneme <klasör>\n", stderr);
    return 2;
}

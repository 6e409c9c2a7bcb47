d$ = "one" + chr$(10) + "/two" + chr$(10)
n = fopen("m", 2, 1, d$, 12)
print freadln$(n, k); k; feof(n); fseek(n, 1); ftell(n); freadbin$(n, k)
r$ = space$(8)
print fseek(n, 0, 0); freadbin2(n, r$, 1, 4); freadln2(n, r$); fsize(n)
t$ = "1 2 3"
dim a(2)
print loadarray(a, "", 1, t$); a(2); fopen("x", 0, 2); fclose(n); feof(n)
fprint n, "x"

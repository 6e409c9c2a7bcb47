' sieve of Eratosthenes up to nsieve: count and sum of primes. Int is 32-bit, so i * i <= nsieve
' is written i <= nsieve \ i (i * i would wrap for i above 46340).
nsieve = 2000000
dim f(nsieve + 1)
c = 0
s = 0
for i = 2 to nsieve
  if f(i) = 0 then
    c = c + 1
    s = s + i
    if i <= nsieve \ i then
      for j = i * i to nsieve step i
        f(j) = 1
      next j
    end if
  end if
next i
print c
print s

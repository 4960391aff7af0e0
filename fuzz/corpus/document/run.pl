#!/usr/bin/perl
print "ok";
